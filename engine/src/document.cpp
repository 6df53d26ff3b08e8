/*
 * Looks up fonts, colour-table entries and header or footer stories by number, giving null or a
 * fallback where a number names nothing.
 */
#include "quillo_engine/document.h"

namespace quillo::engine {

const FontEntry* Document::font(int number) const {
  for (const FontEntry& entry : fonts)
    if (entry.number == number) return &entry;
  return nullptr;
}

Rgb Document::color(int index, Rgb fallback) const {
  if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return fallback;
  const Rgb rgb = colors[static_cast<std::size_t>(index)];
  return rgb == kAutoColor ? fallback : rgb;
}

const std::vector<Block>* Document::story(int index) const {
  if (index == 0) return &header;
  if (index == 1) return &footer;
  // Index 2 onward maps to stories[index - 2], so 3 is stories[1]; -1 gives null.
  if (index < 2 || static_cast<std::size_t>(index) - 2 >= stories.size()) return nullptr;
  return &stories[static_cast<std::size_t>(index) - 2];
}

}  // namespace quillo::engine
