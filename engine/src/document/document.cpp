/*
 * Looks up fonts, colours and stories by number, and mixes a shading's colours into the one colour
 * it fills with.
 */
#include "document/document.h"

#include <algorithm>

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

Rgb Document::fill(const Shading& shading) const {
  const int percent = std::clamp(shading.percent, 0, 10000);
  // Nothing is filled when the shading has no percent and its background is out of range or auto.
  if (percent == 0 && color(shading.background, kAutoColor) == kAutoColor) return kAutoColor;
  // No background is white paper; the pattern is black unless it names a colour.
  const Rgb back = color(shading.background, 0xFFFFFF);
  const Rgb front = color(shading.foreground, kBlack);
  Rgb mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int b = static_cast<int>((back >> shift) & 0xFF);
    const int f = static_cast<int>((front >> shift) & 0xFF);
    // Each byte is mixed separately with rounding: 25% (2500) black over white gives (255 * 7500 +
    // 5000) / 10000 = 191, so 0xBFBFBF.
    const int c = (b * (10000 - percent) + f * percent + 5000) / 10000;
    mixed |= static_cast<Rgb>(c) << shift;
  }
  return mixed;
}

const std::vector<Block>* Document::story(int index) const {
  if (index == 0) return &header;
  if (index == 1) return &footer;
  if (index < 2 || static_cast<std::size_t>(index) - 2 >= stories.size()) return nullptr;
  return &stories[static_cast<std::size_t>(index) - 2];
}

}  // namespace quillo::engine
