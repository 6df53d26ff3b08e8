/*
 * Writes a number in a section's numbering style, falling back to decimal digits when the style
 * cannot write it.
 */
#include "layout/number_format.h"

#include "document/numerals.h"

namespace quillo::engine {
namespace {

// Past this, page letters would run longer than a page number should: decimal instead.
constexpr int kMaxLetterRepeat = 40;

}  // namespace

std::string formatNumber(int n, NumberFormat format) {
  switch (format) {
    case NumberFormat::UpperRoman:
    case NumberFormat::LowerRoman:
      // Roman covers 1 to 3999.
      if (n >= 1 && n < 4000) return romanNumeral(n, format == NumberFormat::UpperRoman);
      break;
    case NumberFormat::UpperLetter:
    case NumberFormat::LowerLetter:
      // Letters cover 1 to 26×40 = 1040.
      if (n >= 1 && n <= 26 * kMaxLetterRepeat)
        return letterNumeral(n, format == NumberFormat::UpperLetter, kMaxLetterRepeat);
      break;
    case NumberFormat::Chicago:
      if (n >= 1 && n <= 4 * kMaxLetterRepeat) {
        static constexpr const char* kSymbols[] = {"*", "\u2020", "\u2021", "\u00A7"};
        std::string out;
        // The symbol cycles every four and repeats (n+3)/4 times: n=6 gives index 1, written
        // twice.
        for (int i = 0; i < (n + 3) / 4; ++i) out += kSymbols[(n - 1) % 4];
        return out;
      }
      break;
    case NumberFormat::Decimal:
      break;
  }
  return std::to_string(n);
}

}  // namespace quillo::engine
