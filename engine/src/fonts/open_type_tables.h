// Reading the layout tables of an OpenType font (GSUB, GPOS): big-endian fields that read
// as 0 past the end, coverage tables, and the subtables a feature's lookups hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillo::engine::open_type {

uint32_t u16(std::string_view d, std::size_t at);
uint32_t u32(std::string_view d, std::size_t at);

// The glyph's index in the coverage table at `at`; -1 where it is not covered.
int coverageIndex(std::string_view d, std::size_t at, uint16_t glyph);

// The subtables of lookup type `type` (or an extension of it, `extension`) that the
// features tagged `tag` use, in lookup order, as offsets into `d`.
std::vector<std::size_t> featureSubtables(std::string_view d, uint32_t tag, uint32_t type,
                                          uint32_t extension);

}  // namespace quillo::engine::open_type
