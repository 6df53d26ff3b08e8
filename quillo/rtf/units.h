// Lengths: the markup and the model count whole millimetres, RTF wants twips.
#pragma once

#include <cstdint>
#include <string>

namespace quillo {

// Millimetres to twips with the single-precision factor 1440 / 25.4, ties to even.
int32_t TwipsFromMM(int32_t lMM);

// Saturates to the range of the 16-bit properties; the markup may ask for anything.
int16_t ClampToInt16(int64_t lValue);
int32_t ClampToInt32(int64_t lValue);

// Appends the decimal form of a number (C locale, no grouping).
void AppendNumber(std::string& out, int64_t lValue);

}  // namespace quillo
