#include "quillo_engine/display_list.h"

namespace quillo::engine {

// A copy costs the same as moving item by item out of a copy, so one body serves both.
void Fragment::append(const Fragment& other, float dx, float dy) { append(Fragment(other), dx, dy); }

void Fragment::append(Fragment&& other, float dx, float dy) {
  glyphRuns.reserve(glyphRuns.size() + other.glyphRuns.size());
  for (GlyphRunItem& run : other.glyphRuns) {
    run.y += dy;
    if (dx != 0)
      for (float& x : run.xs) x += dx;
    glyphRuns.push_back(std::move(run));
  }
  for (const RuleItem& rule : other.rules)
    rules.push_back(RuleItem{rule.x1 + dx, rule.y1 + dy, rule.x2 + dx, rule.y2 + dy, rule.width});
  other.glyphRuns.clear();
  other.rules.clear();
}

}  // namespace quillo::engine
