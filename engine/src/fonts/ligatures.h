// A font's standard ligatures (the GSUB "liga" feature, on by default in OpenType text):
// letters such as "f" "i" or "t" "t" that the font draws as one glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillo::engine {

class Ligatures {
 public:
  explicit Ligatures(std::string_view gsub);

  struct Match {
    uint16_t glyph = 0;  // 0: none
    std::size_t length = 0;
  };
  // Whether some ligature starts with the glyph.
  bool starts(uint16_t glyph) const { return byFirst_.contains(glyph); }
  // The ligature that starts the glyph sequence, the font's preferred one where several do.
  Match at(const uint16_t* glyphs, std::size_t count) const;
  bool empty() const { return byFirst_.empty(); }
  static constexpr std::size_t kMaxLength = 8;

 private:
  struct Entry {
    std::vector<uint16_t> rest;  // the components after the first
    uint16_t glyph = 0;
  };
  std::unordered_map<uint16_t, std::vector<Entry>> byFirst_;
};

}  // namespace quillo::engine
