#include "quillo/job/code_page.h"

#include <array>

namespace quillo {

namespace {

constexpr size_t kEntryLength = 6;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

using ByteMap = std::array<char, 256>;

ByteMap BuildByteMap() {
  ByteMap map{};
  for (size_t b = 0; b < map.size(); ++b) map[b] = static_cast<char>(b);
  const size_t entries = ConversionTable.size() / kEntryLength;
  for (size_t i = 0; i < entries; ++i) {
    const std::string_view entry = ConversionTable.substr(i * kEntryLength, kEntryLength);
    const char source = HexToChar(entry.substr(0, 2))[0];
    const char target = HexToChar(entry.substr(3, 2))[0];
    map[static_cast<unsigned char>(source)] = target;
  }
  return map;
}

}  // namespace

std::string HexToChar(std::string_view digits) {
  unsigned value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    value = ((value << 4) | static_cast<unsigned>(digit)) & 0xFFFFu;
  }
  return std::string(1, static_cast<char>(value & 0xFFu));
}

void ConvertCodePage(std::string& text) {
  static const ByteMap map = BuildByteMap();
  for (char& c : text) c = map[static_cast<unsigned char>(c)];
}

}  // namespace quillo
