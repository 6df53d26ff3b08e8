/*
 * Writes numbers as Roman numerals and as repeated letters.
 */
#include "document/numerals.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quillo::engine {

std::string romanNumeral(int n, bool upper) {
  static constexpr std::pair<int, const char*> kDigits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::string out;
  // Greedy subtraction over the table, subtractive pairs included: 1994 gives m, cm, xc, iv,
  // "mcmxciv".
  for (const auto& [value, digits] : kDigits)
    for (; n >= value; n -= value) out += digits;
  if (upper)
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string letterNumeral(int n, bool upper, int maxRepeat) {
  // n = 28 repeats 27 / 26 + 1 = 2 times the letter at 27 % 26 = 1, 'b', giving "bb".
  const int repeat = std::min((n - 1) / 26 + 1, maxRepeat);
  return std::string(static_cast<std::size_t>(repeat), static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26));
}

}  // namespace quillo::engine
