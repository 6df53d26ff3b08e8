#include "platform/files/windows1250.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quillo::platform {

namespace {

// Bytes 0x80 to 0xFF; the undefined ones map to the C1 control of the same value.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

struct CharacterByte {
  char16_t character;
  unsigned char byte;
};

constexpr std::array<CharacterByte, 128> SortedByCharacter() {
  std::array<CharacterByte, 128> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i)
    pairs[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
  std::sort(pairs.begin(), pairs.end(),
            [](const CharacterByte& x, const CharacterByte& y) { return x.character < y.character; });
  return pairs;
}
constexpr std::array<CharacterByte, 128> kByCharacter = SortedByCharacter();

void AppendUtf8(std::string& out, char16_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

constexpr char32_t kMalformed = 0xFFFFFFFF;

struct Decoded {
  char32_t character;  // kMalformed when the bytes form no character
  std::size_t length;  // bytes consumed: the whole character, or the malformed part of it
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One character from the front of text (not empty). A malformed sequence consumes its
// longest well-formed start, at least one byte, and counts as one character.
Decoded DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t character;
  char32_t lowest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, character = lead & 0x1Fu, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, character = lead & 0x0Fu, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, character = lead & 0x07u, lowest = 0x10000;
  } else {
    return {kMalformed, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size() || !IsContinuation(static_cast<unsigned char>(text[i]))) return {kMalformed, i};
    character = (character << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
  }
  if (character < lowest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
    return {kMalformed, length};
  return {character, length};
}

}  // namespace

char16_t Windows1250ToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kUpperHalf[byte - 0x80]; }

char UnicodeToWindows1250(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  const auto* found = std::lower_bound(
      kByCharacter.begin(), kByCharacter.end(), character,
      [](const CharacterByte& entry, char32_t value) { return char32_t{entry.character} < value; });
  if (found == kByCharacter.end() || found->character != character) return '?';
  return static_cast<char>(found->byte);
}

std::string Windows1250ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size() + text.size() / 2);
  for (const char c : text) AppendUtf8(utf8, Windows1250ToUnicode(static_cast<unsigned char>(c)));
  return utf8;
}

std::string Utf8ToWindows1250(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  while (!text.empty()) {
    const Decoded next = DecodeUtf8(text);
    bytes += next.character == kMalformed ? '?' : UnicodeToWindows1250(next.character);
    text.remove_prefix(next.length);
  }
  return bytes;
}

}  // namespace quillo::platform
