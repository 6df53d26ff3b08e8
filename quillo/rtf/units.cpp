#include "quillo/rtf/units.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quillo {

int32_t TwipsFromMM(int32_t lMM) {
  constexpr float kTwipsPerMM = 1440.0f / 25.4f;
  // The product of a 32-bit integer and a float mantissa is exact in a double, so the
  // rounding below sees the true value; nearbyint rounds ties to even.
  const double twips = static_cast<double>(lMM) * static_cast<double>(kTwipsPerMM);
  return ClampToInt32(static_cast<int64_t>(std::nearbyint(twips)));
}

int16_t ClampToInt16(int64_t lValue) {
  if (lValue > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (lValue < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(lValue);
}

int32_t ClampToInt32(int64_t lValue) {
  if (lValue > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (lValue < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(lValue);
}

void AppendNumber(std::string& out, int64_t lValue) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, lValue);
  out.append(digits, result.ptr);
}

}  // namespace quillo
