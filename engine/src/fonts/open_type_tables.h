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
int s16(std::string_view d, std::size_t at);

// The record of the range holding the glyph among `count` sorted range records (first glyph,
// last glyph, a value) from `at`; 0 where none holds it.
std::size_t rangeRecord(std::string_view d, std::size_t at, uint32_t count, uint16_t glyph);

// The glyph's index in the coverage table at `at`; -1 where it is not covered.
int coverageIndex(std::string_view d, std::size_t at, uint16_t glyph);

// The subtables of lookup type `type` (or an extension of it, `extension`) that the
// features tagged `tag` use, as offsets into `d`, one list per lookup in lookup order.
std::vector<std::vector<std::size_t>> featureLookups(std::string_view d, uint32_t tag, uint32_t type,
                                                     uint32_t extension);

}  // namespace quillo::engine::open_type
