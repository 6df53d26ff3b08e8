// Colours as the document names them and the pages draw them.
#pragma once

#include <cstdint>

namespace quillo::engine {

// 0xRRGGBB.
using Rgb = uint32_t;
inline constexpr Rgb kBlack = 0x000000;
// A colour table entry that names no colour ("auto"): the drawing's default applies.
inline constexpr Rgb kAutoColor = 0xFFFFFFFF;

}  // namespace quillo::engine
