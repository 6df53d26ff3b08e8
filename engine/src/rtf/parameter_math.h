// Arithmetic on a control word's parameter, which may be any 32-bit number the text
// spells, INT_MIN included: results saturate instead of overflowing. Every other use of a
// parameter clamps it to its range before any arithmetic.
#pragma once

#include <cstdint>
#include <limits>

namespace quillo::engine {

// |value|, INT_MIN giving INT_MAX.
constexpr int32_t saturatingMagnitude(int32_t value) {
  if (value == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
  return value < 0 ? -value : value;
}

}  // namespace quillo::engine
