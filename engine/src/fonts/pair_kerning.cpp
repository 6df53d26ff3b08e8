/*
 * Gives the kerning for a glyph pair. It reads the pair adjustment lookups of the GPOS "kern"
 * feature, or, where the GPOS table yields none, the format 0 subtables of the kern table. The
 * constructor copies both tables into owned strings and records the GPOS pair subtables along with
 * where each lookup's run of them ends. adjustment() looks each pair up once and caches the
 * clamped result in known_. Within each GPOS lookup, the first subtable that takes the pair
 * supplies its value, and the values of all lookups are added together.
 */
#include "fonts/pair_kerning.h"

#include <algorithm>
#include <bit>

#include "fonts/open_type_tables.h"

namespace quillo::engine {
namespace {

using open_type::coverageIndex;
using open_type::rangeRecord;
using open_type::s16;
using open_type::u16;
using open_type::u32;

constexpr int kPairAdjustment = 2;
constexpr int kExtension = 9;
constexpr uint32_t kKern = 0x6B65726E;  // "kern"

// A class definition table. Format 1 lists the classes of a run of glyphs starting at first, and
// format 2 uses range records whose value is the class. A glyph that is not listed is class 0.
uint32_t glyphClass(std::string_view d, std::size_t at, uint16_t glyph) {
  const uint32_t format = u16(d, at);
  if (format == 1) {
    const uint32_t first = u16(d, at + 2), count = u16(d, at + 4);
    return glyph >= first && glyph - first < count
               ? u16(d, at + 6 + 2 * static_cast<std::size_t>(glyph - first))
               : 0;
  }
  if (format == 2) {
    if (const std::size_t range = rangeRecord(d, at + 4, u16(d, at + 2), glyph)) return u16(d, range + 4);
  }
  return 0;
}

// Where a value record's horizontal advance stands, or -1 where the record has none.
int advanceField(uint32_t valueFormat) {
  if (!(valueFormat & 0x4)) return -1;
  // The fields run XPlacement (0x1), YPlacement (0x2), then XAdvance, 2 bytes each when present.
  // So format 0x5 puts the advance at byte 2.
  return 2 * std::popcount(valueFormat & 0x3);
}

}  // namespace

PairKerning::PairKerning(std::string_view gpos, std::string_view kern) : gpos_(gpos), kern_(kern) {
  // Offsets are taken from the stored copy in gpos_, so they stay valid after the caller's views
  // are gone.
  for (const auto& lookup : open_type::featureLookups(gpos_, kKern, kPairAdjustment, kExtension)) {
    pairSubtables_.insert(pairSubtables_.end(), lookup.begin(), lookup.end());
    // lookupEnds_[k] is one past lookup k's last subtable in pairSubtables_. Lookup k's subtables
    // run from the previous end up to it.
    lookupEnds_.push_back(pairSubtables_.size());
  }
}

int PairKerning::adjustment(uint16_t left, uint16_t right) {
  // left goes in the high 16 bits and right in the low ones. For example, glyphs 0x24 and 0x39
  // give the key 0x00240039.
  const uint32_t key = static_cast<uint32_t>(left) << 16 | right;
  if (auto it = known_.find(key); it != known_.end()) return it->second;
  // The value is clamped to the int16 range so it fits the cache's int16_t entries.
  const int value = std::clamp(lookUp(left, right), -32768, 32767);
  known_.emplace(key, static_cast<int16_t>(value));
  return value;
}

int PairKerning::lookUp(uint16_t left, uint16_t right) const {
  // Once GPOS has any pair subtable it answers every pair, even ones it does not kern. The kern
  // table is read only when GPOS has none.
  return pairSubtables_.empty() ? fromKern(left, right) : fromGpos(left, right);
}

int PairKerning::fromGpos(uint16_t left, uint16_t right) const {
  int total = 0;
  std::size_t from = 0;
  for (const std::size_t end : lookupEnds_) {
    for (std::size_t i = from; i < end; ++i) {
      int value = 0;
      if (pairSubtable(pairSubtables_[i], left, right, value)) {
        total += value;
        // Stop at the first subtable that takes the pair, as each lookup applies only one subtable
        // to a pair.
        break;
      }
    }
    from = end;
  }
  return total;
}

bool PairKerning::pairSubtable(std::size_t at, uint16_t left, uint16_t right, int& value) const {
  const std::string_view d = gpos_;
  const uint32_t format = u16(d, at);
  const int covered = coverageIndex(d, at + u16(d, at + 2), left);
  if (covered < 0) return false;
  const uint32_t format1 = u16(d, at + 4), format2 = u16(d, at + 6);
  // A value record takes 2 bytes for each set bit in the low byte of its format. Only the first
  // glyph's XAdvance is read.
  const std::size_t size1 = 2 * static_cast<std::size_t>(std::popcount(format1 & 0xFF)),
                    size2 = 2 * static_cast<std::size_t>(std::popcount(format2 & 0xFF));
  const int field = advanceField(format1);
  if (format == 1) {
    // The coverage index picks a PairSet. Its records are sorted by second glyph, and each holds 2
    // bytes of glyph followed by both value records.
    if (static_cast<uint32_t>(covered) >= u16(d, at + 8)) return false;
    const std::size_t set = at + u16(d, at + 10 + 2 * static_cast<std::size_t>(covered));
    const std::size_t record = 2 + size1 + size2;
    uint32_t lo = 0, hi = u16(d, set);
    while (lo < hi) {
      const uint32_t mid = (lo + hi) / 2;
      const std::size_t pair = set + 2 + record * mid;
      const uint32_t second = u16(d, pair);
      if (second == right) {
        // A matching record with no XAdvance still counts as a match, with value 0, so it ends the
        // lookup's search.
        value = field < 0 ? 0 : s16(d, pair + 2 + static_cast<std::size_t>(field));
        return true;
      }
      if (second < right)
        lo = mid + 1;
      else
        hi = mid;
    }
    return false;
  }
  if (format == 2) {
    const uint32_t class1 = glyphClass(d, at + u16(d, at + 8), left),
                   class2 = glyphClass(d, at + u16(d, at + 10), right);
    const uint32_t count1 = u16(d, at + 12), count2 = u16(d, at + 14);
    if (class1 >= count1 || class2 >= count2) return false;
    const std::size_t record =
        at + 16 + (static_cast<std::size_t>(class1) * count2 + class2) * (size1 + size2);
    value = field < 0 ? 0 : s16(d, record + static_cast<std::size_t>(field));
    return true;
  }
  return false;
}

int PairKerning::fromKern(uint16_t left, uint16_t right) const {
  const std::string_view d = kern_;
  // Only kern table version 0 is read. Its header is the version followed by the subtable count.
  if (d.size() < 4 || u16(d, 0) != 0) return 0;
  const uint32_t key = static_cast<uint32_t>(left) << 16 | right;
  int total = 0;
  std::size_t at = 4;
  for (uint32_t t = 0, n = u16(d, 2); t < n && at + 6 <= d.size(); ++t) {
    const uint32_t length = u16(d, at + 2), coverage = u16(d, at + 4);
    // Format 0, horizontal, kerning values rather than minimums, not cross-stream.
    if ((coverage >> 8) == 0 && (coverage & 0x7) == 0x1) {
      uint32_t lo = 0, hi = u16(d, at + 6);
      while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        // Pairs start after a 14-byte header: the 6-byte subtable header, then nPairs,
        // searchRange, entrySelector and rangeShift. Each pair's left and right glyphs read as one
        // 32-bit key, so the pairs sort like the key built above.
        const std::size_t pair = at + 14 + 6 * static_cast<std::size_t>(mid);
        const uint32_t found = u32(d, pair);
        if (found == key) {
          // The values from every matching subtable are added together.
          total += s16(d, pair + 4);
          break;
        }
        if (found < key)
          lo = mid + 1;
        else
          hi = mid;
      }
    }
    // A length under 6 would not move past the subtable header, so the walk stops instead of
    // looping.
    if (length < 6) break;
    at += length;
  }
  return total;
}

}  // namespace quillo::engine
