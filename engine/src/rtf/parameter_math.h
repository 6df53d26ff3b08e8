// Arithmetic on a control word's parameter, which may be any 32-bit number the text
// spells, INT_MIN included: results saturate instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace quillo::engine {

// |value|, INT_MIN giving INT_MAX.
constexpr int32_t saturatingMagnitude(int32_t value) {
  if (value == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
  return value < 0 ? -value : value;
}

// value * factor, held within the 32-bit range.
constexpr int32_t saturatingScale(int32_t value, int32_t factor) {
  const int64_t product = int64_t{value} * factor;
  if (product > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (product < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(product);
}

}  // namespace quillo::engine
