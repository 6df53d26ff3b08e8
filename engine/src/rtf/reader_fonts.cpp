#include "rtf/reader.h"

namespace quillo::engine {

void RtfReader::fontNameByte(unsigned char b) {
  if (fontIndex_ < 0) return;
  if (b == ';') {
    fontIndex_ = -1;
    return;
  }
  std::string& family = doc_.fonts[static_cast<std::size_t>(fontIndex_)].family;
  if (family.size() < 256) appendUtf8(family, decodeByte(codePage_, b));
}

void RtfReader::fontTableWord(const Token& token) {
  if (token.word == "f" && token.hasParam) {
    if (doc_.fonts.size() >= kMaxFonts) return;
    doc_.fonts.emplace_back().number = token.param;
    fontIndex_ = static_cast<int>(doc_.fonts.size()) - 1;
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
  if (color_ == kAutoColor) color_ = kBlack;
  const auto component = static_cast<Rgb>(std::clamp(token.param, 0, 255));
  color_ = (color_ & ~(Rgb{0xFF} << shift)) | (component << shift);
}

void RtfReader::endColor() {
  if (doc_.colors.size() < kMaxColors) doc_.colors.push_back(color_);
  color_ = kAutoColor;
}

}  // namespace quillo::engine
