// The kerning of glyph pairs a font declares: the pair adjustments of its GPOS table's
// "kern" feature, or, where it has none, its kern table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillo::engine {

// Order of calls: construct from a face's tables (either may be empty), then ask pairs;
// answers are remembered, as a document asks the same pairs over and over.
class PairKerning {
 public:
  PairKerning(std::string_view gpos, std::string_view kern);

  // The change to the first glyph's advance, in font design units; 0 for a pair the
  // font does not kern.
  int adjustment(uint16_t left, uint16_t right);

 private:
  int lookUp(uint16_t left, uint16_t right) const;
  int fromGpos(uint16_t left, uint16_t right) const;
  int fromKern(uint16_t left, uint16_t right) const;
  // The first subtable of a lookup that takes the pair: true with its adjustment.
  bool pairSubtable(std::size_t at, uint16_t left, uint16_t right, int& value) const;

  std::string gpos_;
  std::string kern_;
  std::vector<std::size_t> pairSubtables_;  // offsets into gpos_, grouped by lookup
  std::vector<std::size_t> lookupEnds_;     // where each lookup's subtables end in the list
  std::unordered_map<uint32_t, int16_t> known_;
};

}  // namespace quillo::engine
