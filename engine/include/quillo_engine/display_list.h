// What a laid-out page draws, in twips from the top left corner of the paper: glyph
// runs of one face and size, and straight rules (borders, underlines, leaders).
#pragma once

#include <cstdint>
#include <vector>

namespace quillo::engine {

struct GlyphRunItem {
  int face = 0;    // FontBook face id
  float size = 0;  // em size in twips
  float y = 0;     // baseline
  // Glyph numbers: TrueType and OpenType fonts count their glyphs in 16 bits, and a
  // long document holds millions of them.
  std::vector<uint16_t> glyphs;
  std::vector<float> xs;  // left edge of each glyph
};

struct RuleItem {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float width = 0;
};

// A piece of drawing positioned relative to some origin; pages and laid-out boxes.
struct Fragment {
  std::vector<GlyphRunItem> glyphRuns;
  std::vector<RuleItem> rules;

  // Appends another fragment moved by (dx, dy).
  void append(const Fragment& other, float dx, float dy);
  // The same, taking the other fragment's items over instead of copying them.
  void append(Fragment&& other, float dx, float dy);
  bool empty() const { return glyphRuns.empty() && rules.empty(); }
};

struct DisplayPage {
  int width = 0;
  int height = 0;
  Fragment content;
};

}  // namespace quillo::engine
