/*
 * Draws border rules in the styles Border allows and lays out paragraphs that carry a frame.
 * layoutFramedParagraph lays the paragraph out with indents widened for the side borders, then
 * draws on each line's box its shading and side rules, the top border on the first line and the
 * bottom border on the last. A neighbour with an equal frame joins the box, so the rule between
 * them comes from `between` alone.
 */
#include "layout/borders.h"

#include "layout/paragraph_layout.h"

namespace quillo::engine {

// Nothing is drawn for a width of zero or less; every style but Double gives one rule as thick as
// thickness().
void drawBorder(Fragment& out, const Border& border, float x1, float y1, float x2, float y2) {
  if (border.width <= 0) return;
  const auto w = static_cast<float>(border.width);
  RuleItem rule{x1, y1, x2, y2, static_cast<float>(border.thickness()), border.color, RuleStyle::Solid};
  if (border.style == BorderStyle::Dotted) rule.style = RuleStyle::Dotted;
  if (border.style == BorderStyle::Dashed) rule.style = RuleStyle::Dashed;
  if (border.style != BorderStyle::Double) {
    out.rules.push_back(rule);
    return;
  }
  // Two lines of the border's width, one width apart, across the line.
  rule.width = w;
  // Only the two cases named in borders.h are told apart: a line that is not horizontal is taken
  // as vertical. Width 15 gives two 15-wide rules, 15 either side of the line.
  const bool horizontal = y1 == y2;
  for (const float side : {-w, w}) {
    RuleItem line = rule;
    if (horizontal) {
      line.y1 += side;
      line.y2 += side;
    } else {
      line.x1 += side;
      line.x2 += side;
    }
    out.rules.push_back(line);
  }
}

namespace {

// Height a border takes from the box: its space plus its thickness, or nothing when it has no
// width.
int room(const Border& border) { return border.width > 0 ? border.space + border.thickness() : 0; }

// Moves the whole line down, space before included: that space is only height.
void shiftDown(Box& box, int dy) {
  if (dy == 0) return;
  Fragment moved;
  moved.append(std::move(box.content), 0, static_cast<float>(dy));
  box.content = std::move(moved);
  box.height += dy;
}

}  // namespace

void layoutFramedParagraph(const Paragraph& paragraph, const ParaFrame* above, const ParaFrame* below,
                           int width, LayoutContext& context, Flow& out) {
  const ParaFormat& format = paragraph.format;
  const ParaFrame& frame = *format.frame;
  // The box stands at the indents and the text keeps the border and its space clear inside
  // it, as the word processors that write such documents lay them out.
  const int leftInset = frame.left.width > 0 ? frame.left.thickness() + frame.left.space : 0;
  const int rightInset = frame.right.width > 0 ? frame.right.thickness() + frame.right.space : 0;
  Flow lines;
  if (leftInset == 0 && rightInset == 0) {
    layoutParagraph(paragraph, width, context, lines);
  } else {
    // A copy, so that the text keeps clear of the side borders and their space without changing
    // the caller's paragraph.
    Paragraph inset = paragraph;
    inset.format.leftIndent += leftInset;
    inset.format.rightIndent += rightInset;
    layoutParagraph(inset, width, context, lines);
  }
  const bool joinAbove = above != nullptr && *above == frame;
  const bool joinBelow = below != nullptr && *below == frame;
  const Border top = joinAbove ? frame.between : frame.top;
  // With an equal frame below, the bottom border is left to that paragraph's `between` rule, so
  // the line is drawn once.
  const Border bottom = joinBelow ? Border{} : frame.bottom;
  const Rgb fill = context.doc().fill(frame.shading);

  const auto outerLeft = static_cast<float>(format.leftIndent);
  const auto outerRight = static_cast<float>(width - format.rightIndent);
  // The fill stops inside the side rules, and the rules are centred half their thickness in from
  // the indents, since drawBorder centres them.
  const float x0 = outerLeft + static_cast<float>(frame.left.thickness());
  const float x1 = outerRight - static_cast<float>(frame.right.thickness());
  const float leftX = outerLeft + static_cast<float>(frame.left.thickness()) / 2;
  const float rightX = outerRight - static_cast<float>(frame.right.thickness()) / 2;

  const std::size_t n = lines.items.size();
  for (std::size_t k = 0; k < n; ++k) {
    FlowItem& item = lines.items[k];
    Box& box = item.box;
    const bool first = k == 0;
    const bool last = k + 1 == n;
    int y0 = 0;
    if (first) {
      // The border and its space go between the space before and the text.
      shiftDown(box, room(top));
      // Joined to the paragraph above, fill and side rules run from the box's top, leaving no gap.
      y0 = joinAbove ? 0 : format.spaceBefore;
    }
    if (last) box.height += room(bottom);
    // Box height 300, spaceAfter 60 and bottom thickness 20 give y1 = 240 and the bottom rule at
    // 230.
    const int y1 = last && !joinBelow ? box.height - format.spaceAfter : box.height;
    Fragment& c = box.content;
    if (fill != kAutoColor && y1 > y0)
      c.fills.push_back({x0, static_cast<float>(y0), x1 - x0, static_cast<float>(y1 - y0), fill});
    const auto fy0 = static_cast<float>(y0), fy1 = static_cast<float>(y1);
    drawBorder(c, frame.left, leftX, fy0, leftX, fy1);
    drawBorder(c, frame.right, rightX, fy0, rightX, fy1);
    if (first && top.width > 0) {
      const float y = static_cast<float>(format.spaceBefore) + static_cast<float>(top.thickness()) / 2;
      drawBorder(c, top, outerLeft, y, outerRight, y);
    }
    if (last && bottom.width > 0) {
      const float y = fy1 - static_cast<float>(bottom.thickness()) / 2;
      drawBorder(c, bottom, outerLeft, y, outerRight, y);
    }
  }
  for (FlowItem& item : lines.items) out.add(std::move(item));
}

}  // namespace quillo::engine
