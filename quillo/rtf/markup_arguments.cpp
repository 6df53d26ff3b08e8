#include "quillo/rtf/markup_arguments.h"

#include "quillo/rtf/units.h"

namespace quillo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Accumulates decimal digits; stops growing once far beyond 16 bits so that thirty
// digits cannot overflow.
void AddDigit(int64_t& value, char digit) {
  constexpr int64_t kSaturated = 1'000'000;
  if (value < kSaturated) value = value * 10 + (digit - '0');
}

}  // namespace

std::string_view ArgumentUpToBracket(std::string_view text, size_t from) {
  if (from >= text.size()) return {};
  const size_t close = text.find(']', from);
  return text.substr(from, close == std::string_view::npos ? std::string_view::npos : close - from);
}

std::optional<int16_t> CollectDigits(std::string_view argument) {
  bool any = false;
  int64_t value = 0;
  for (char c : argument) {
    if (!IsDigit(c)) continue;
    any = true;
    AddDigit(value, c);
  }
  if (!any) return std::nullopt;
  return ClampToInt16(value);
}

std::optional<int16_t> CollectSignedDigits(std::string_view argument) {
  bool kept = false;
  bool negative = false;
  bool reading = true;  // still inside the leading-sign number of the kept text
  bool first = true;
  int64_t value = 0;
  for (char c : argument) {
    if (!IsDigit(c) && c != '-') continue;
    kept = true;
    if (!reading) continue;
    if (c == '-') {
      if (first)
        negative = true;
      else
        reading = false;
    } else {
      AddDigit(value, c);
    }
    first = false;
  }
  if (!kept) return std::nullopt;
  return ClampToInt16(negative ? -value : value);
}

char UpperCase1250(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  switch (u) {
    case 0x9A:
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F:
      return static_cast<char>(u - 16);
    case 0xB3:
      return static_cast<char>(0xA3);
    case 0xB9:
      return static_cast<char>(0xA5);
    case 0xBA:
      return static_cast<char>(0xAA);
    case 0xBE:
      return static_cast<char>(0xBC);
    case 0xBF:
      return static_cast<char>(0xAF);
    default:
      return c;
  }
}

bool EqualIgnoringCase1250(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCase1250(a[i]) != UpperCase1250(b[i])) return false;
  return true;
}

}  // namespace quillo
