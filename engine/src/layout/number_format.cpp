#include "layout/number_format.h"

#include <cstddef>
#include <utility>

namespace quillo::engine {
namespace {

std::string roman(int n, bool upper) {
  static constexpr std::pair<int, const char*> kDigits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::string out;
  for (const auto& [value, digits] : kDigits)
    for (; n >= value; n -= value) out += digits;
  if (upper)
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A, B, ... Z, AA, BB, ... as page letters count.
std::string letters(int n, bool upper) {
  const char letter = static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26);
  return std::string(static_cast<std::size_t>((n - 1) / 26 + 1), letter);
}

}  // namespace

std::string formatNumber(int n, NumberFormat format) {
  switch (format) {
    case NumberFormat::UpperRoman:
    case NumberFormat::LowerRoman:
      if (n >= 1 && n < 4000) return roman(n, format == NumberFormat::UpperRoman);
      break;
    case NumberFormat::UpperLetter:
    case NumberFormat::LowerLetter:
      if (n >= 1 && n <= 26 * 40) return letters(n, format == NumberFormat::UpperLetter);
      break;
    case NumberFormat::Decimal:
      break;
  }
  return std::to_string(n);
}

}  // namespace quillo::engine
