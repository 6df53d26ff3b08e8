/*
 * Maps single bytes written in symbol fonts to Unicode characters, using a font's family name to
 * choose the mapping. symbolFontFor picks the mapping once per font, and decodeSymbolByte is then
 * called for each byte of text in that font. Wingdings uses a lookup table of byte and character
 * pairs. Symbol maps Latin letters to Greek through a 26-entry table and leaves other bytes as
 * their own code points. Any other symbol font passes bytes through unchanged.
 */
#include "rtf/symbol_fonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace quillo::engine {
namespace {

// Each char is cast to unsigned char before std::tolower, because passing a negative char value to
// tolower is undefined.
std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The classic Wingdings letters that office documents use, as far as Unicode (and a
// common fallback font) has them. Letters missing here are shown as a plain bullet.
constexpr std::pair<unsigned char, char32_t> kWingdings[] = {
    {0x21, U'\u270F'}, {0x22, U'\u2702'}, {0x23, U'\u2701'}, {0x28, U'\u260E'}, {0x29, U'\u2706'},
    {0x2A, U'\u2709'}, {0x36, U'\u231B'}, {0x37, U'\u2328'}, {0x3E, U'\u2707'}, {0x3F, U'\u270D'},
    {0x41, U'\u270C'}, {0x45, U'\u261C'}, {0x46, U'\u261E'}, {0x47, U'\u261D'}, {0x48, U'\u261F'},
    {0x4A, U'\u263A'}, {0x4C, U'\u2639'}, {0x4E, U'\u2620'}, {0x4F, U'\u2690'}, {0x51, U'\u2708'},
    {0x52, U'\u263C'}, {0x54, U'\u2744'}, {0x56, U'\u271E'}, {0x58, U'\u2720'}, {0x59, U'\u2721'},
    {0x5A, U'\u262A'}, {0x5B, U'\u262F'}, {0x5D, U'\u2638'}, {0x5E, U'\u2648'}, {0x5F, U'\u2649'},
    {0x60, U'\u264A'}, {0x61, U'\u264B'}, {0x62, U'\u264C'}, {0x63, U'\u264D'}, {0x64, U'\u264E'},
    {0x65, U'\u264F'}, {0x66, U'\u2650'}, {0x67, U'\u2651'}, {0x68, U'\u2652'}, {0x69, U'\u2653'},
    {0x6C, U'\u25CF'}, {0x6D, U'\u274D'}, {0x6E, U'\u25A0'}, {0x6F, U'\u25A1'}, {0x70, U'\u25FB'},
    {0x71, U'\u2751'}, {0x72, U'\u2752'}, {0x73, U'\u2B27'}, {0x74, U'\u29EB'}, {0x75, U'\u25C6'},
    {0x76, U'\u2756'}, {0x77, U'\u2B25'}, {0x78, U'\u2327'}, {0x79, U'\u2353'}, {0x7A, U'\u2318'},
    {0x7B, U'\u2740'}, {0x7C, U'\u273F'}, {0x7D, U'\u275D'}, {0x7E, U'\u275E'}, {0x80, U'\u24EA'},
    {0x81, U'\u2460'}, {0x82, U'\u2461'}, {0x83, U'\u2462'}, {0x84, U'\u2463'}, {0x85, U'\u2464'},
    {0x86, U'\u2465'}, {0x87, U'\u2466'}, {0x88, U'\u2467'}, {0x89, U'\u2468'}, {0x8A, U'\u2469'},
    {0x8B, U'\u24FF'}, {0x8C, U'\u2776'}, {0x8D, U'\u2777'}, {0x8E, U'\u2778'}, {0x8F, U'\u2779'},
    {0x90, U'\u277A'}, {0x91, U'\u277B'}, {0x92, U'\u277C'}, {0x93, U'\u277D'}, {0x94, U'\u277E'},
    {0x95, U'\u277F'}, {0x9E, U'\u00B7'}, {0x9F, U'\u2022'}, {0xA0, U'\u25AA'}, {0xA1, U'\u25CB'},
    {0xA4, U'\u25C9'}, {0xA5, U'\u25CE'}, {0xA7, U'\u25AA'}, {0xA8, U'\u25FB'}, {0xAA, U'\u2726'},
    {0xAB, U'\u2605'}, {0xAC, U'\u2736'}, {0xAD, U'\u2734'}, {0xAE, U'\u2739'}, {0xAF, U'\u2735'},
    {0xD5, U'\u232B'}, {0xD6, U'\u2326'}, {0xD8, U'\u27A2'}, {0xE8, U'\u2794'}, {0xEF, U'\u21E6'},
    {0xF0, U'\u21E8'}, {0xF1, U'\u21E7'}, {0xF2, U'\u21E9'}, {0xF3, U'\u2B04'}, {0xF4, U'\u21F3'},
    {0xFB, U'\u2717'}, {0xFC, U'\u2713'}, {0xFD, U'\u2612'}, {0xFE, U'\u2611'},
};

// Greek letters of the Symbol font; the rest of its upper half is left as Latin-1.
constexpr char32_t kSymbolLetters[] = {
    // A..Z
    U'\u0391', U'\u0392', U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393', U'\u0397', U'\u0399',
    U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F', U'\u03A0', U'\u0398', U'\u03A1',
    U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9', U'\u039E', U'\u03A8', U'\u0396'};

// A linear search of the table. A byte with no entry becomes a bullet, except bytes up to 0x20,
// which pass through as their own code points.
char32_t wingdings(unsigned char byte) {
  const auto* end = std::end(kWingdings);
  const auto* hit =
      std::find_if(std::begin(kWingdings), end, [byte](const auto& entry) { return entry.first == byte; });
  if (hit != end) return hit->second;
  return byte <= 0x20 ? char32_t{byte} : U'\u2022';
}

// Bytes 'A' to 'Z' index the table directly. For example, 'C' reads entry 2.
char32_t symbol(unsigned char byte) {
  if (byte >= 'A' && byte <= 'Z') return kSymbolLetters[byte - 'A'];
  if (byte >= 'a' && byte <= 'z') {
    // A lowercase letter reads its uppercase entry and adds 0x20. For example, 'b' gives entry 1
    // plus 0x20. Two table values are matched explicitly instead of taking the offset.
    char32_t upper = kSymbolLetters[byte - 'a'];
    return upper == U'\u03D1' ? U'\u03B8' : upper == U'\u03C2' ? U'\u03C2' : upper + 0x20;
  }
  if (byte == 0xB7) return U'\u2022';
  // Any other byte is returned as the code point with the same value.
  return byte;
}

}  // namespace

// Matching is a case-insensitive substring search, so any family name that contains "wingdings"
// takes the Wingdings mapping. The Wingdings test runs before the Symbol test.
SymbolFont symbolFontFor(std::string_view familyName) {
  const std::string name = lowerCase(familyName);
  if (name.find("wingdings") != std::string::npos) return SymbolFont::Wingdings;
  if (name.find("symbol") != std::string::npos) return SymbolFont::Symbol;
  return SymbolFont::OtherSymbol;
}

// SymbolFont::None and OtherSymbol both fall to the default case, which returns the byte
// unchanged.
char32_t decodeSymbolByte(SymbolFont font, unsigned char byte) {
  switch (font) {
    case SymbolFont::Wingdings:
      return wingdings(byte);
    case SymbolFont::Symbol:
      return symbol(byte);
    default:
      return byte;
  }
}

}  // namespace quillo::engine
