/*
 * Fills the font and color tables and picks the font for each character. In the font table, \f
 * opens an entry whose name bytes are collected until ';'. In the color table, \red, \green and
 * \blue set the components of color_, and endColor commits the entry. The words \loch, \hich and
 * \dbch, followed by \af, record alternate fonts in the group state, which rangeFormat uses to
 * choose the face for non-ASCII characters.
 */
#include "rtf/reader.h"

namespace quillo::engine {

void RtfReader::fontNameByte(unsigned char b) {
  // Once ';' has closed the entry, or no entry is open, further name bytes are ignored.
  if (fontIndex_ < 0) return;
  if (b == ';') {
    fontIndex_ = -1;
    return;
  }
  std::string& family = doc_.fonts[static_cast<std::size_t>(fontIndex_)].family;
  // Family names are capped once they reach 256 bytes. Each byte is decoded through the current
  // code page.
  if (family.size() < 256) appendUtf8(family, decodeByte(codePage_, b));
}

void RtfReader::fontTableWord(const Token& token) {
  if (token.word == "f" && token.hasParam) {
    // Past kMaxFonts, a new \f adds no entry and leaves fontIndex_ as it was.
    if (doc_.fonts.size() >= kMaxFonts) return;
    doc_.fonts.emplace_back().number = token.param;
    fontIndex_ = static_cast<int>(doc_.fonts.size()) - 1;
    // cachedFont_ is cleared whenever an entry's number or charset changes.
    cachedFont_ = -1;
  } else if (token.word == "fcharset" && fontIndex_ >= 0) {
    doc_.fonts[static_cast<std::size_t>(fontIndex_)].charset = token.param;
    cachedFont_ = -1;
  } else if (token.word == "fprq" && fontIndex_ >= 0) {
    doc_.fonts[static_cast<std::size_t>(fontIndex_)].pitch = std::clamp(token.param, 0, 2);
  } else if (fontIndex_ >= 0) {
    static constexpr std::pair<std::string_view, FontClass> kClasses[] = {
        {"fnil", FontClass::Nil},       {"froman", FontClass::Roman},   {"fswiss", FontClass::Swiss},
        {"fmodern", FontClass::Modern}, {"fscript", FontClass::Script}, {"fdecor", FontClass::Decor},
        {"ftech", FontClass::Tech},     {"fbidi", FontClass::Bidi}};
    for (const auto& [word, fontClass] : kClasses)
      if (token.word == word) doc_.fonts[static_cast<std::size_t>(fontIndex_)].fontClass = fontClass;
  }
}

void RtfReader::colorTableWord(const Token& token) {
  int shift = -1;
  if (token.word == "red")
    shift = 16;
  else if (token.word == "green")
    shift = 8;
  else if (token.word == "blue")
    shift = 0;
  if (shift < 0) return;
  // The first component of an entry starts from black, so components not given stay 0. For
  // example, "\red255;" gives 0xFF0000.
  if (color_ == kAutoColor) color_ = kBlack;
  const auto component = static_cast<Rgb>(std::clamp(token.param, 0, 255));
  // Only the component's own byte is replaced. For example, \green128 clears bits 8 to 15 and sets
  // them to 0x80, giving 0x008000 from black.
  color_ = (color_ & ~(Rgb{0xFF} << shift)) | (component << shift);
}

void RtfReader::endColor() {
  // Each ';' adds an entry, and one with no component words stays kAutoColor. The next entry
  // starts as auto again.
  if (doc_.colors.size() < kMaxColors) doc_.colors.push_back(color_);
  color_ = kAutoColor;
}

bool RtfReader::fontRangeWord(std::string_view w, int p) {
  GroupState& s = state();
  // \af sets the font for the range that the last \loch, \hich or \dbch selected. Low writes the
  // run's own font. After \rtlch, \ltrch or no range word, \af is accepted but dropped.
  if (w == "loch")
    s.fontRange = FontRange::Low;
  else if (w == "hich")
    s.fontRange = FontRange::High;
  else if (w == "dbch")
    s.fontRange = FontRange::DoubleByte;
  else if (w == "rtlch" || w == "ltrch")
    s.fontRange = FontRange::None;
  else if (w != "af")
    return false;
  else if (s.fontRange == FontRange::Low)
    s.chr.font = p;
  else if (s.fontRange == FontRange::High)
    s.highFont = p;
  else if (s.fontRange == FontRange::DoubleByte)
    s.doubleByteFont = p;
  return true;
}

namespace {

// The characters the double-byte range covers: the East Asian scripts, their punctuation
// and the full-width forms.
bool isDoubleByte(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

// The format a character is drawn in: the run's, in the face of the range it belongs to.
const CharFormat& RtfReader::rangeFormat(char32_t c, CharFormat& ranged) const {
  const GroupState& s = stack_.back();
  // ASCII characters, and groups with no alternate fonts, return the run's format directly without
  // copying it.
  if (c < 0x80 || (s.highFont < 0 && s.doubleByteFont < 0)) return s.chr;
  const int font = isDoubleByte(c) ? s.doubleByteFont : s.highFont;
  // A copy is made only when the range font differs from the run font. For example, U+4E2D with
  // doubleByteFont 3 and chr.font 0 returns a copy with font 3, kept in the caller's ranged.
  if (font < 0 || font == s.chr.font) return s.chr;
  ranged = s.chr;
  ranged.font = font;
  return ranged;
}

}  // namespace quillo::engine
