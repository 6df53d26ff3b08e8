#include "quillo/rtf/markup_arguments.h"

#include <algorithm>
#include <array>
#include <limits>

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

// The digits of one stretch of text, kept only as far as joining it to the stretch after
// it needs: any value above 16 bits reads as kOver, and a digit count of kLongCount or
// more pushes any non-zero value in front of it above 16 bits.
class DigitRun {
 public:
  void Add(char digit) {
    m_Any = true;
    m_Value = std::min(m_Value * 10 + (digit - '0'), kOver);
    m_Count = std::min(m_Count + 1, kLongCount);
  }

  // This stretch directly followed by `after`.
  DigitRun FollowedBy(const DigitRun& after) const {
    if (!after.m_Any) return *this;
    if (!m_Any) return after;
    constexpr std::array<int64_t, kLongCount> kPowersOfTen = {1, 10, 100, 1'000, 10'000};
    DigitRun joined = after;
    joined.m_Count = std::min(m_Count + after.m_Count, kLongCount);
    // Leading zeros add nothing; anything else is shifted left by the digits after it.
    if (m_Value != 0)
      joined.m_Value =
          after.m_Count >= kLongCount
              ? kOver
              : std::min(m_Value * kPowersOfTen[static_cast<size_t>(after.m_Count)] + after.m_Value, kOver);
    return joined;
  }

  std::optional<int16_t> Value() const {
    if (!m_Any) return std::nullopt;
    return ClampToInt16(m_Value);
  }

 private:
  static constexpr int64_t kOver = int64_t{std::numeric_limits<int16_t>::max()} + 1;
  static constexpr int kLongCount = 5;

  bool m_Any = false;
  int64_t m_Value = 0;
  int m_Count = 0;
};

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

std::vector<std::optional<int16_t>> CollectDigitsOfArguments(std::string_view text,
                                                             std::span<const size_t> starts) {
  std::vector<std::optional<int16_t>> values(starts.size());
  DigitRun following;  // the argument of the next start
  for (size_t i = starts.size(); i-- > 0;) {
    const bool last = i + 1 == starts.size();
    const size_t next = last ? text.size() : std::min(starts[i + 1], text.size());
    DigitRun run;
    size_t at = std::min(starts[i], text.size());
    for (; at < next && text[at] != ']'; ++at)
      if (IsDigit(text[at])) run.Add(text[at]);
    // No "]" before the next start: this argument runs on through the next one.
    if (at == next && !last) run = run.FollowedBy(following);
    following = run;
    values[i] = run.Value();
  }
  return values;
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
