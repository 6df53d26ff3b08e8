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
      if (n >= 1 && n < 4000) return romanNumeral(n, format == NumberFormat::UpperRoman);
      break;
    case NumberFormat::UpperLetter:
    case NumberFormat::LowerLetter:
      if (n >= 1 && n <= 26 * kMaxLetterRepeat)
        return letterNumeral(n, format == NumberFormat::UpperLetter, kMaxLetterRepeat);
      break;
    case NumberFormat::Decimal:
      break;
  }
  return std::to_string(n);
}

}  // namespace quillo::engine
