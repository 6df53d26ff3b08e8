#pragma once
// Parameterized tests are named after the printed form of their case; this keeps it readable.
#include <ostream>
#include <string>
#include <string_view>

namespace transfer_test {

// text with control and non-ASCII bytes as \xNN, cut to 40 bytes, for test listings.
inline std::string Escaped(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char c : text.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127 && c != '"' && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out + (text.size() > 40 ? "...\"" : "\"");
}

}  // namespace transfer_test
