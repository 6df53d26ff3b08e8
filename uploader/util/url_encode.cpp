#include "uploader/util/utils.h"

namespace uploader {
namespace {

bool IsAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Always two hex digits: a lone digit for codes below 16 would merge with a following
// letter or digit, so a tab before "A" ("%9A") would reach the server as 0x9A.
void AppendPercentCode(std::string& out, unsigned char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

}  // namespace

std::string UrlEncode(std::string_view text, bool spaceAsPlus) {
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAsciiAlphanumeric(c))
      encoded += ch;
    else if (c == ' ')
      encoded += spaceAsPlus ? "+" : "%20";
    else
      AppendPercentCode(encoded, c);
  }
  return encoded;
}

}  // namespace uploader
