/*
 * Readers for OpenType layout tables that never read past the data: any field past the end reads
 * as 0. Callers can therefore follow offsets taken from font bytes and get empty counts rather
 * than out-of-range reads. rangeRecord and coverageIndex binary-search sorted glyph arrays and
 * range records. featureLookups walks the FeatureList and LookupList to find the subtable offsets
 * a feature's lookups use.
 */
#include "fonts/open_type_tables.h"

#include <algorithm>

namespace quillo::engine::open_type {
namespace {

constexpr std::size_t kMaxLookups = 4096;

}  // namespace

uint32_t u16(std::string_view d, std::size_t at) {
  // The second test catches an offset so large that at + 2 wraps around.
  if (at + 2 > d.size() || at + 2 < at) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) << 8 |
         static_cast<unsigned char>(d[at + 1]);
}

uint32_t u32(std::string_view d, std::size_t at) { return u16(d, at) << 16 | u16(d, at + 2); }

// The 16 bits are read as two's complement, so 0xFFF6 reads as -10.
int s16(std::string_view d, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(u16(d, at)));
}

std::size_t rangeRecord(std::string_view d, std::size_t at, uint32_t count, uint16_t glyph) {
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    const std::size_t range = at + 6 * static_cast<std::size_t>(mid);
    // Each record is 6 bytes: the first glyph, the last glyph, then the value. Records must be
    // sorted by first glyph and must not overlap.
    if (glyph < u16(d, range))
      hi = mid;
    else if (glyph > u16(d, range + 2))
      lo = mid + 1;
    else
      return range;
  }
  // 0 stands for "not found". Every record follows a header, so no record starts at offset 0.
  return 0;
}

int coverageIndex(std::string_view d, std::size_t at, uint16_t glyph) {
  const uint32_t format = u16(d, at), count = u16(d, at + 2);
  if (format == 1) {
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
      const uint32_t mid = (lo + hi) / 2;
      const uint32_t g = u16(d, at + 4 + 2 * static_cast<std::size_t>(mid));
      // Format 1 is a sorted glyph array, and a glyph's position in it is its coverage index.
      if (g == glyph) return static_cast<int>(mid);
      if (g < glyph)
        lo = mid + 1;
      else
        hi = mid;
    }
  } else if (format == 2) {
    // Format 2 gives the range's start index plus the glyph's distance from the range's first
    // glyph. For example, range 100–110 with start index 20 gives glyph 105 index 25.
    if (const std::size_t range = rangeRecord(d, at + 4, count, glyph))
      return static_cast<int>(u16(d, range + 4) + glyph - u16(d, range));
  }
  return -1;
}

std::vector<std::vector<std::size_t>> featureLookups(std::string_view d, uint32_t tag, uint32_t type,
                                                     uint32_t extension) {
  std::vector<std::vector<std::size_t>> lookupsUsed;
  // The major version must be 1. The header keeps the FeatureList offset at byte 6 and the
  // LookupList offset at byte 8.
  if (d.size() < 10 || u16(d, 0) != 1) return lookupsUsed;
  const std::size_t features = u16(d, 6), lookups = u16(d, 8);
  std::vector<uint32_t> indices;
  for (uint32_t i = 0, n = u16(d, features); i < n; ++i) {
    const std::size_t record = features + 2 + 6 * static_cast<std::size_t>(i);
    // Each feature record is a 4-byte tag plus a 2-byte offset, counted from the FeatureList.
    // Several records can share a tag, one per script or language system.
    if (u32(d, record) != tag) continue;
    const std::size_t feature = features + u16(d, record + 4);
    for (uint32_t k = 0, m = u16(d, feature + 2); k < m; ++k)
      indices.push_back(u16(d, feature + 4 + 2 * static_cast<std::size_t>(k)));
  }
  // Sorting and removing duplicates runs each shared lookup once, and in LookupList order.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  if (indices.size() > kMaxLookups) indices.resize(kMaxLookups);
  for (const uint32_t index : indices) {
    if (index >= u16(d, lookups)) continue;
    const std::size_t lookup = lookups + u16(d, lookups + 2 + 2 * static_cast<std::size_t>(index));
    const uint32_t kind = u16(d, lookup);
    // The list is added before its subtables are checked. A lookup of another type therefore still
    // takes its place, as an empty list.
    std::vector<std::size_t>& subtables = lookupsUsed.emplace_back();
    for (uint32_t k = 0, m = u16(d, lookup + 4); k < m; ++k) {
      std::size_t sub = lookup + u16(d, lookup + 6 + 2 * static_cast<std::size_t>(k));
      if (kind == extension) {
        if (u16(d, sub + 2) != type) continue;
        // An extension subtable holds the real lookup type at byte 2. At byte 4 it holds a 32-bit
        // offset to the real subtable, counted from the extension subtable itself.
        sub += u32(d, sub + 4);
      } else if (kind != type) {
        continue;
      }
      // An offset past the data is dropped rather than handed on.
      if (sub < d.size()) subtables.push_back(sub);
    }
  }
  return lookupsUsed;
}

}  // namespace quillo::engine::open_type
