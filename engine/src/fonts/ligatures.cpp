/*
 * Builds, from a GSUB table's bytes, a map from the first glyph of each ligature to that
 * ligature's entries. Only format 1 ligature substitution subtables of the "liga" feature's
 * lookups are read, whether plain or reached through extension lookups. The subtables are
 * flattened in lookup order, so entries from earlier lookups come first in each list, and at()
 * returns the first entry that matches. Reads go through open_type::u16, which gives 0 past the
 * end, so a cut-short table yields empty counts.
 */
#include "fonts/ligatures.h"

#include "fonts/open_type_tables.h"

namespace quillo::engine {
namespace {

constexpr uint32_t kLiga = 0x6C696761;  // "liga"
constexpr uint32_t kLigatureSubstitution = 4;
constexpr uint32_t kExtension = 7;
// This caps both the coverage glyphs read per subtable and the ligatures read across all
// subtables. It bounds the work a malformed table can cause.
constexpr std::size_t kMaxEntries = 65536;

}  // namespace

Ligatures::Ligatures(std::string_view d) {
  using open_type::u16;
  std::size_t entries = 0;
  std::vector<std::size_t> subtables;
  for (const auto& lookup : open_type::featureLookups(d, kLiga, kLigatureSubstitution, kExtension))
    subtables.insert(subtables.end(), lookup.begin(), lookup.end());
  for (const std::size_t sub : subtables) {
    // Only substitution format 1 is read. Subtables in any other format are skipped.
    if (u16(d, sub) != 1) continue;
    const std::size_t coverage = sub + u16(d, sub + 2);
    // Coverage index i names ligature set i: read the covered glyphs in order.
    const uint32_t format = u16(d, coverage), count = u16(d, coverage + 2);
    std::vector<uint16_t> firsts;
    if (format == 1) {
      for (uint32_t i = 0; i < count && firsts.size() < kMaxEntries; ++i)
        firsts.push_back(static_cast<uint16_t>(u16(d, coverage + 4 + 2 * static_cast<std::size_t>(i))));
    } else if (format == 2) {
      for (uint32_t r = 0; r < count && firsts.size() < kMaxEntries; ++r) {
        const std::size_t range = coverage + 4 + 6 * static_cast<std::size_t>(r);
        const uint32_t start = u16(d, range), end = u16(d, range + 2), index = u16(d, range + 4);
        for (uint32_t g = start; g <= end && firsts.size() < kMaxEntries; ++g) {
          // A range record gives the coverage index of its first glyph, and the vector grows to
          // fit. For example, start 40, end 42 and index 5 fill firsts[5..7] with 40, 41 and 42.
          // Indices that no record fills stay glyph 0.
          if (index + (g - start) >= firsts.size()) firsts.resize(index + (g - start) + 1);
          firsts[index + (g - start)] = static_cast<uint16_t>(g);
        }
      }
    }
    const uint32_t sets = u16(d, sub + 4);
    // Ligature set s belongs to the glyph firsts[s]. Sets past the coverage count are ignored.
    for (uint32_t s = 0; s < sets && s < firsts.size(); ++s) {
      const std::size_t set = sub + u16(d, sub + 6 + 2 * static_cast<std::size_t>(s));
      // entries grows for skipped ligatures too, so the cap counts every ligature read.
      for (uint32_t l = 0, n = u16(d, set); l < n && entries < kMaxEntries; ++l, ++entries) {
        const std::size_t ligature = set + u16(d, set + 2 + 2 * static_cast<std::size_t>(l));
        const uint32_t components = u16(d, ligature + 2);
        // The component count includes the first glyph, so rest holds components - 1 glyphs. A
        // single-component ligature is skipped, and so is one longer than kMaxLength.
        if (components < 2 || components > kMaxLength) continue;
        Entry entry;
        entry.glyph = static_cast<uint16_t>(u16(d, ligature));
        for (uint32_t c = 1; c < components; ++c)
          entry.rest.push_back(
              static_cast<uint16_t>(u16(d, ligature + 4 + 2 * static_cast<std::size_t>(c - 1))));
        // A ligature glyph of 0 is dropped, because Match uses 0 to mean no match.
        if (entry.glyph != 0) byFirst_[firsts[s]].push_back(std::move(entry));
      }
    }
  }
}

// Scans the first glyph's entries in font order and returns the first whose remaining glyphs
// follow it. So when "f f i" precedes "f f", the longer one wins. The length returned counts the
// first glyph, which is rest.size() + 1.
Ligatures::Match Ligatures::at(const uint16_t* glyphs, std::size_t count) const {
  if (count < 2) return {};
  const auto it = byFirst_.find(glyphs[0]);
  if (it == byFirst_.end()) return {};
  for (const Entry& entry : it->second) {
    if (entry.rest.size() + 1 > count) continue;
    bool same = true;
    for (std::size_t i = 0; i < entry.rest.size() && same; ++i) same = entry.rest[i] == glyphs[i + 1];
    if (same) return Match{entry.glyph, entry.rest.size() + 1};
  }
  return {};
}

}  // namespace quillo::engine
