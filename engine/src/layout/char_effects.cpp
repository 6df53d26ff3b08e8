#include "layout/char_effects.h"

#include <QChar>
#include <algorithm>
#include <cmath>

namespace quillo::engine {
namespace {

constexpr float kSmallCapsScale = 0.8f;
constexpr float kStrikeHeight = 0.28f;  // of the size, about half the height of a lower-case x
constexpr float kDoubleRule = 0.6f;     // of one rule's thickness: two rules each thinner

bool isSpace(char32_t c) { return c == U' ' || c == U'\u00A0'; }

struct Rule {
  float y = 0, width = 0;
  RuleStyle style = RuleStyle::Solid;
};

// The glyph's underline: position and thickness as its face says.
void underlineRules(const DecoratedGlyph& g, float baseline, LayoutContext& context,
                    std::vector<Rule>& rules) {
  const FaceMetrics& m = context.fonts().metrics(g.face);
  const float scale = static_cast<float>(sizeInTwips(*g.format) / m.unitsPerEm);
  const float y = baseline + static_cast<float>(m.underlinePosition) * scale;
  const float thickness = std::max(1.0f, static_cast<float>(m.underlineThickness) * scale);
  switch (g.format->underline) {
    case kUnderlineDouble:
      rules.push_back({y, thickness * kDoubleRule});
      rules.push_back({y + 1.5f * thickness, thickness * kDoubleRule});
      break;
    case kUnderlineThick:
      rules.push_back({y + thickness / 2, 2 * thickness});
      break;
    case kUnderlineDotted:
      rules.push_back({y, thickness, RuleStyle::Dotted});
      break;
    case kUnderlineDashed:
      rules.push_back({y, thickness, RuleStyle::Dashed});
      break;
    default:
      rules.push_back({y, thickness});
      break;
  }
}

void strikeRules(const DecoratedGlyph& g, float baseline, LayoutContext& context, std::vector<Rule>& rules) {
  const FaceMetrics& m = context.fonts().metrics(g.face);
  const float thickness = std::max(1.0f, static_cast<float>(m.underlineThickness * g.size / m.unitsPerEm));
  const float y = baseline - baselineRise(*g.format) - kStrikeHeight * g.size;
  if (g.format->strike == Strike::Double) {
    rules.push_back({y - 0.75f * thickness, thickness * kDoubleRule});
    rules.push_back({y + 0.75f * thickness, thickness * kDoubleRule});
  } else {
    rules.push_back({y, thickness});
  }
}

// Runs of glyphs [i, j) that share what `same` compares and that `marked` selects,
// without trailing spaces, each handed to `draw` with its first glyph.
template <typename Marked, typename Same, typename Draw>
void forEachSpan(const std::vector<DecoratedGlyph>& line, std::size_t last, Marked marked, Same same,
                 Draw draw) {
  std::size_t i = 0;
  while (i < last) {
    if (!marked(line[i])) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < last && marked(line[j]) && same(line[i], line[j])) ++j;
    std::size_t inkLast = j;
    while (inkLast > i && isSpace(line[inkLast - 1].c)) --inkLast;
    if (inkLast > i) draw(line[i], line[i].x, line[inkLast - 1].x + line[inkLast - 1].width);
    i = j;
  }
}

}  // namespace

char32_t capital(char32_t c, const CharFormat& format, float& size) {
  const auto upper = static_cast<char32_t>(QChar::toUpper(static_cast<char32_t>(c)));
  if (format.caps == Caps::Small && upper != c) size *= kSmallCapsScale;
  return upper;
}

void drawDecorations(const std::vector<DecoratedGlyph>& line, float baseline, float height,
                     LayoutContext& context, Fragment& out) {
  std::size_t last = line.size();
  while (last > 0 && (isSpace(line[last - 1].c) || line[last - 1].c < 0x20)) --last;
  const auto ink = [](const DecoratedGlyph& g) { return g.c >= 0x20; };

  forEachSpan(
      line, last, [](const DecoratedGlyph& g) { return g.format->background != kAutoColor; },
      [](const DecoratedGlyph& a, const DecoratedGlyph& b) {
        return a.format->background == b.format->background;
      },
      [&](const DecoratedGlyph& g, float x1, float x2) {
        out.fills.push_back({x1, 0, x2 - x1, height, g.format->background});
      });

  std::vector<Rule> rules;
  forEachSpan(
      line, last,
      [&](const DecoratedGlyph& g) {
        return ink(g) && g.format->underline != kUnderlineNone &&
               !(g.format->underline == kUnderlineWords && isSpace(g.c));
      },
      [](const DecoratedGlyph& a, const DecoratedGlyph& b) {
        return a.format->underline == b.format->underline && textColor(*a.format) == textColor(*b.format);
      },
      [&](const DecoratedGlyph& g, float x1, float x2) {
        rules.clear();
        underlineRules(g, baseline, context, rules);
        for (const Rule& r : rules)
          out.rules.push_back({x1, r.y, x2, r.y, r.width, textColor(*g.format), r.style});
      });

  forEachSpan(
      line, last, [&](const DecoratedGlyph& g) { return ink(g) && g.format->strike != Strike::None; },
      [](const DecoratedGlyph& a, const DecoratedGlyph& b) {
        return a.format->strike == b.format->strike && textColor(*a.format) == textColor(*b.format) &&
               baselineRise(*a.format) == baselineRise(*b.format) && a.size == b.size;
      },
      [&](const DecoratedGlyph& g, float x1, float x2) {
        rules.clear();
        strikeRules(g, baseline, context, rules);
        for (const Rule& r : rules)
          out.rules.push_back({x1, r.y, x2, r.y, r.width, textColor(*g.format), r.style});
      });
}

// Where the space a spacing adds or takes goes, as the word processors that write these
// documents lay them out: a multiple adds it below the text, "at least" above it, and an
// exact height keeps the text's own proportion of ascent to descent.
LineMetrics spacedLine(const LineMetrics& natural, const ParaFormat& format) {
  const int spacing = format.lineSpacing;
  const int height = natural.ascent + natural.descent;
  if (height <= 0) return natural;
  const auto proportional = [&](int target) {
    const auto ascent = static_cast<int>(std::lround(static_cast<double>(target) * natural.ascent / height));
    return LineMetrics{ascent, target - ascent};
  };
  if (format.lineMultiple) {
    if (spacing <= 0) return natural;
    // In whole percent, as the word processors that read these documents count a multiple:
    // 259/240 (the common "1.08") is 107 %.
    const int percent = spacing * 100 / 240;
    // Whole twips, the fraction dropped (Carlito 11 pt: 269 twips at 107 % is 287).
    const int target = height * percent / 100;
    return target >= natural.ascent ? LineMetrics{natural.ascent, target - natural.ascent}
                                    : proportional(target);
  }
  if (spacing > 0) return LineMetrics{natural.ascent + std::max(height, spacing) - height, natural.descent};
  if (spacing < 0) return proportional(-spacing);
  return natural;
}

}  // namespace quillo::engine
