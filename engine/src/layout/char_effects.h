// Character effects as a line draws them: sizes and baselines of raised and lowered
// text, capitals, and the rules and backgrounds that go with runs of text.
#pragma once

#include <vector>

#include "layout/flow.h"
#include "layout/layout_context.h"

namespace quillo::engine {

// Super- and subscripts as word processors draw them: a little over half the size,
// their tops about level with the text around them, or lowered by a tenth of the size.
inline constexpr float kScriptScale = 0.58f;
inline constexpr float kSuperRise = 0.38f;
inline constexpr float kSubDrop = 0.09f;

// The size text of a format is drawn at, in twips.
inline float drawnSize(const CharFormat& format) {
  const float size = sizeInTwips(format);
  return format.script == Script::Normal ? size : size * kScriptScale;
}

// How far text of a format sits above the baseline, in twips; negative below.
inline float baselineRise(const CharFormat& format) {
  if (format.script == Script::Super) return sizeInTwips(format) * kSuperRise;
  if (format.script == Script::Sub) return -sizeInTwips(format) * kSubDrop;
  return static_cast<float>(format.raise) * 10.0f;
}

inline bool isRaised(const CharFormat& format) {
  return format.script != Script::Normal || format.raise != 0;
}

inline bool isDecorated(const CharFormat& format) {
  return format.underline != kUnderlineNone || format.strike != Strike::None ||
         format.background != kAutoColor;
}

inline Rgb textColor(const CharFormat& format) { return format.color == kAutoColor ? kBlack : format.color; }

// The character drawn for c in a format with capitals, and the size it is drawn at.
char32_t capital(char32_t c, const CharFormat& format, float& size);

// A placed character of a line, as the rules and backgrounds of its run need it.
struct DecoratedGlyph {
  float x = 0, width = 0;
  int face = 0;
  float size = 0;
  char32_t c = 0;
  const CharFormat* format = nullptr;
};

// Underlines, strike-through rules and backgrounds of one line. Trailing spaces get
// none; tabs and line ends interrupt them.
void drawDecorations(const std::vector<DecoratedGlyph>& line, float baseline, float height,
                     LayoutContext& context, Fragment& out);

// The height of a line of natural ascent and descent under a paragraph's line spacing;
// the change goes above the text, moving its baseline.
LineMetrics spacedLine(const LineMetrics& natural, const ParaFormat& format);

}  // namespace quillo::engine
