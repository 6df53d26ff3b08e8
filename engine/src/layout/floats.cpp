/*
 * Places the floating objects anchored in a paragraph and keeps track of the room they leave the
 * text. AnchoredObjects sizes each object and places it across and down. A text box without its
 * own width or height is fitted to its text through boxText. Each object's wrap area, widened by
 * its wrap distances, goes into the flow's FloatArea. FloatArea::room then tells each line where
 * its text may go, beside those areas or below them. AnchoredObjects::draw later renders the
 * objects into the first line's box: those behind the text into the box itself, the rest into its
 * front layer.
 */
#include "layout/floats.h"

#include <algorithm>
#include <limits>

#include "layout/block_layout.h"
#include "layout/layout_context.h"

namespace quillo::engine {
namespace {

// Narrower room than this beside an object is left empty: the line goes below it.
constexpr float kMinRoom = 720;

// Where an object stands across: its offset from what it is measured from, or its
// alignment there. x from the flow's left edge.
float placeAcross(const FloatShape& s, int objectWidth, int width, float indent,
                  const std::optional<PaperFrame>& frame) {
  // This is the span an alignment works within, measured from the flow's left edge; a column
  // anchor, or a margin or page anchor without a frame, uses the column itself. Example: a page
  // anchor with columnX 1440 and paperWidth 12240 gives -1440 to 10800, so a 2000-wide object
  // aligned right stands at 8800.
  float from = 0, to = static_cast<float>(width);
  switch (s.anchorH) {
    case AnchorH::Column:
      break;
    case AnchorH::Character:
      from = indent;  // the paragraph's start stands for the character it is anchored to
      break;
    case AnchorH::Margin:
      if (frame) {
        from = frame->marginLeft - frame->columnX;
        to = frame->marginRight - frame->columnX;
      }
      break;
    case AnchorH::Page:
      if (frame) {
        from = -frame->columnX;
        to = frame->paperWidth - frame->columnX;
      }
      break;
  }
  const auto w = static_cast<float>(objectWidth);
  // Inside and outside align here as left and right.
  switch (s.alignH) {
    case AlignH::None:
      return from + static_cast<float>(s.left);
    case AlignH::Left:
    case AlignH::Inside:
      return from;
    case AlignH::Right:
    case AlignH::Outside:
      return to - w;
    case AlignH::Center:
      return (from + to - w) / 2;
  }
  return from;
}

// The same down the page; y in the flow, whose paragraph starts at `top`.
double placeDown(const FloatShape& s, int objectHeight, double top, const std::optional<PaperFrame>& frame) {
  // Only a margin or page anchor, in a flow that knows its paper y, is measured on the paper;
  // anything else is an offset below the paragraph's top.
  const bool onPaper = frame && frame->paperY && (s.anchorV == AnchorV::Margin || s.anchorV == AnchorV::Page);
  if (!onPaper) return top + s.top;
  const float from = s.anchorV == AnchorV::Margin ? frame->marginTop : 0.0f;
  const float to = s.anchorV == AnchorV::Margin ? frame->marginBottom : frame->paperHeight;
  const auto h = static_cast<float>(objectHeight);
  float paper = from + static_cast<float>(s.top);
  switch (s.alignV) {
    case AlignV::None:
      break;
    case AlignV::Top:
    case AlignV::Inside:
      paper = from;
      break;
    case AlignV::Bottom:
    case AlignV::Outside:
      paper = to - h;
      break;
    case AlignV::Center:
      paper = (from + to - h) / 2;
      break;
  }
  // The paper position is turned back into flow y through the paper y of the paragraph's top.
  // Example: if top maps to paper 5000, a top-aligned margin object with marginTop 1440 lands at
  // top - 3560.
  return top + (paper - frame->paperY(top));
}

void addRule(Fragment& out, float x1, float y1, float x2, float y2, const FloatShape& s) {
  // A rule is at least one twip wide, so a zero or negative line width still draws.
  out.rules.push_back(RuleItem{x1, y1, x2, y2, static_cast<float>(std::max(1, s.lineWidth)), s.lineColor});
}

// A text box's text stands its margins inside its line, not on it: a thick line would cover
// the first letters, so the reference renderer keeps the line's width clear as well.
int lineInset(const FloatShape& s) { return s.line ? std::max(0, s.lineWidth) : 0; }

// A text box's paragraphs, one under the other, from the top of its inner area; `height`
// takes theirs.
Fragment boxText(const FloatShape& s, int boxWidth, LayoutContext& context, int& height) {
  Fragment out;
  // The inner width loses both insets and the line's width on each side, and stays at least 1 so
  // the layout always gets a positive width.
  const int width = std::max(1, boxWidth - s.insetLeft - s.insetRight - 2 * lineInset(s));
  Flow flow;
  layoutBlocks(s.text, width, 1, context, flow);
  float y = 0;
  // Rows and boxes stack with no gap between them; each row hands over its drawing through
  // takeDrawing, and each box gives up its content.
  for (FlowItem& item : flow.items) {
    if (item.row) {
      const int h = item.row->height();
      out.append(item.row->takeDrawing(), 0, y);
      y += static_cast<float>(h);
    } else {
      out.append(std::move(item.box.content), 0, y);
      y += static_cast<float>(item.box.height);
    }
  }
  height = static_cast<int>(y);
  return out;
}

// Where the text drawn ends across, spaces at the ends of its runs left out.
float textRight(const Fragment& text, LayoutContext& context) {
  FontBook& fonts = context.fonts();
  float right = 0;
  for (const GlyphRunItem& run : text.glyphRuns) {
    // Trailing glyphs equal to the face's space glyph are dropped, so a run made only of spaces
    // adds nothing.
    const uint32_t space = fonts.glyph(run.face, U' ');
    std::size_t n = std::min(run.glyphs.size(), run.xs.size());
    while (n > 0 && run.glyphs[n - 1] == space) --n;
    if (n == 0) continue;
    // The last glyph's advance is in font units, scaled to twips by size over units per em: an
    // advance of 1024 at size 240 in a 2048-unit face adds 120.
    const double advance =
        fonts.glyphAdvance(run.face, run.glyphs[n - 1]) * run.size / fonts.metrics(run.face).unitsPerEm;
    right = std::max(right, run.xs[n - 1] + static_cast<float>(advance));
  }
  return right;
}

// A frame with no width of its own is as wide as its text needs, at most `width`: the
// narrowest width that lays its text out no taller, no word running past its edge.
int fittedWidth(const FloatShape& s, int width, LayoutContext& context) {
  // The height at the full width is the limit: a narrower width that wraps the text into more
  // lines fails.
  int tallest = 0, height = 0;
  boxText(s, width, context, tallest);
  int low = 1, high = width;
  // This is a binary search for the smallest width in 1..width that keeps that height and lets no
  // text end more than half a twip past the edge. It relies on a width that passes still passing
  // when widened. With a width of 5000, the first probe is 2500.
  while (low < high) {
    const int mid = low + (high - low) / 2;
    const Fragment text = boxText(s, mid, context, height);
    if (height > tallest || textRight(text, context) > static_cast<float>(mid) + 0.5f) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return high;
}

void drawObject(const InlinePicture& object, float x, float y, int width, int height, LayoutContext& context,
                Fragment& out) {
  const FloatShape& s = *object.floating;
  // A group draws each child at the child's own offset from the group's origin, and at the child's
  // own width and height.
  if (s.kind == ShapeKind::Group) {
    for (const std::shared_ptr<const InlinePicture>& child : s.children) {
      const FloatShape& c = *child->floating;
      drawObject(*child, x + static_cast<float>(c.left), y + static_cast<float>(c.top), c.width, c.height,
                 context, out);
    }
    return;
  }
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  // A line shape draws one diagonal across its box, with its ends chosen from the flip flags, and
  // nothing else; without a line set, it draws nothing.
  if (s.kind == ShapeKind::Line) {
    if (s.line) {
      const bool falling = s.flipH == s.flipV;
      addRule(out, s.flipH ? x + w : x, falling ? y : y + h, s.flipH ? x : x + w, falling ? y + h : y, s);
    }
    return;
  }
  // Pictures take no fill, and an auto color means no fill at all.
  if (s.kind != ShapeKind::Picture && s.filled && s.fill != kAutoColor)
    out.fills.push_back(FillItem{x, y, w, h, s.fill});
  // An image is added for any kind that holds picture data, but never for a box of zero or
  // negative size.
  if (object.data && w > 0 && h > 0)
    out.images.push_back(ImageItem{x, y, w, h, object.data, object.cropLeft, object.cropTop, object.cropRight,
                                   object.cropBottom});
  // The outline is four rules around the box (top, right, bottom, left), added after the fill and
  // the image.
  if (s.line) {
    addRule(out, x, y, x + w, y, s);
    addRule(out, x + w, y, x + w, y + h, s);
    addRule(out, x, y + h, x + w, y + h, s);
    addRule(out, x, y, x, y + h, s);
  }
  // The text starts inside the insets and the line width, matching the width boxText laid it out
  // at.
  if (s.kind == ShapeKind::TextBox && !s.text.empty()) {
    int textHeight = 0;
    out.append(boxText(s, width, context, textHeight), x + static_cast<float>(s.insetLeft + lineInset(s)),
               y + static_cast<float>(s.insetTop + lineInset(s)));
  }
}

}  // namespace

FloatArea::Room FloatArea::room(float y, float height, float left, float right) {
  // Objects whose bottom is at or above y are erased for good, so later calls must not ask about a
  // higher y.
  std::erase_if(exclusions_, [&](const Exclusion& e) { return e.bottom <= y; });
  const std::vector<Exclusion>* all = &exclusions_;
  // Page objects are gathered afresh on each call into withPage_, next to a copy of the flow's own
  // objects, and are not kept.
  if (pageObjects_) {
    withPage_ = exclusions_;
    pageObjects_(y, height, withPage_);
    all = &withPage_;
  }
  Room room{left, right, 0};
  // Each pass tries the line at y + down; when objects push it down, the next pass starts below
  // them. One pass more than there are objects bounds the search, and if the passes run out, the
  // line gets the full width at the last depth reached.
  for (std::size_t pass = 0; pass <= all->size(); ++pass) {
    // A line of no height still counts as one twip tall, so it meets the objects it starts within.
    const float top = y + room.down, bottom = top + std::max(1.0f, height);
    room.left = left;
    room.right = right;
    room.split = false;
    float below = 0;  // where the line goes when the room beside an object is too narrow
    int beside = 0;   // objects the line meets
    const Exclusion* between = nullptr;
    for (const Exclusion& e : *all) {
      if (e.bottom <= top || e.top >= bottom || e.right <= left || e.left >= right) continue;
      ++beside;
      // The line is split only when it meets exactly one object that wraps on both sides with at
      // least kMinRoom clear on each side. Example: between 0 and 9000, an object from 3000 to
      // 5000 gives text from 0 to 3000 and from 5000 to 9000.
      if (e.wrap != WrapKind::TopBottom && e.side == WrapSide::Both && e.left - left >= kMinRoom &&
          right - e.right >= kMinRoom)
        between = &e;
    }
    if (beside == 1 && between != nullptr) {  // text on both its sides
      room.right = between->left;
      room.split = true;
      room.left2 = between->right;
      room.right2 = right;
      return room;
    }
    // Otherwise each object narrows the room from one side, tested against the room as already
    // narrowed; a top-and-bottom wrap pushes the line below the object instead.
    for (const Exclusion& e : *all) {
      if (e.bottom <= top || e.top >= bottom || e.right <= room.left || e.left >= room.right) continue;
      if (e.wrap == WrapKind::TopBottom) {
        below = std::max(below, e.bottom);
        continue;
      }
      const float leftSide = e.left - room.left, rightSide = room.right - e.right;
      // Text keeps the wider side, the left one on a tie, unless the object's side forces one.
      bool takeLeft = leftSide >= rightSide;
      if (e.side == WrapSide::Left) takeLeft = true;
      if (e.side == WrapSide::Right) takeLeft = false;
      if (takeLeft) {
        room.right = std::min(room.right, e.left);
      } else {
        room.left = std::max(room.left, e.right);
      }
      // Room narrower than kMinRoom sends the line below this object.
      if (room.right - room.left < kMinRoom) below = std::max(below, e.bottom);
    }
    // below stays 0 unless something pushed the line, and any push lies past top, so this returns
    // the room at the current depth.
    if (below <= top) return room;
    room.down = below - y;
  }
  room.left = left;
  room.right = right;
  return room;
}

// Unlike the constructor, this does not skip hidden runs.
bool anchorsObjects(const Paragraph& paragraph) {
  return std::any_of(paragraph.runs.begin(), paragraph.runs.end(),
                     [](const Run& run) { return run.picture && run.picture->floating; });
}

AnchoredObjects::AnchoredObjects(const Paragraph& paragraph, double top, int width, float indent,
                                 FloatArea& area, LayoutContext& context) {
  for (const Run& run : paragraph.runs) {
    if (!run.picture || !run.picture->floating || run.format.hidden) continue;
    const FloatShape& s = *run.picture->floating;
    int w = s.width, h = s.height;
    // A text box without its own width is fitted to its text within the column. Without its own
    // height, it takes its text's height at that width, plus the insets and the line's width on
    // both edges.
    if (s.kind == ShapeKind::TextBox && w <= 0) w = fittedWidth(s, width, context);
    if (s.kind == ShapeKind::TextBox && h <= 0) {
      boxText(s, w, context, h);
      h += s.insetTop + s.insetBottom + 2 * lineInset(s);
    }
    const float x = placeAcross(s, w, width, indent, area.frame());
    const double y = placeDown(s, h, top, area.frame());
    placed_.push_back(Placed{run.picture.get(), x, y, w, h});
    // Objects that nothing wraps around are still placed and drawn, but they leave the lines their
    // full room.
    if (s.wrap == WrapKind::None) continue;
    // The exclusion grows by the wrap distances on each side, and its y is narrowed to float.
    area.add(FloatArea::Exclusion{
        x - static_cast<float>(s.distLeft), static_cast<float>(y) - static_cast<float>(s.distTop),
        x + static_cast<float>(w + s.distRight), static_cast<float>(y) + static_cast<float>(h + s.distBottom),
        s.wrap, s.side});
  }
  // Behind-text objects come first, then the rest follow by z; the stable sort keeps the run order
  // among equal keys, and that is the order they are drawn in.
  std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
    const FloatShape &sa = *a.object->floating, &sb = *b.object->floating;
    if (sa.behind != sb.behind) return sa.behind;
    return sa.z < sb.z;
  });
}

void AnchoredObjects::draw(Fragment& out, double lineTop, LayoutContext& context) const {
  for (const Placed& p : placed_)
    drawObject(*p.object, p.x, static_cast<float>(p.y - lineTop), p.width, p.height, context,
               p.object->floating->behind ? out : out.frontLayer());
}

void moveDown(Fragment& content, float down) {
  // Every item's y is shifted, including those in the front layer through recursion; x is left as
  // it is.
  for (GlyphRunItem& run : content.glyphRuns) run.y += down;
  for (RuleItem& rule : content.rules) {
    rule.y1 += down;
    rule.y2 += down;
  }
  for (FillItem& fill : content.fills) fill.y += down;
  for (ImageItem& image : content.images) image.y += down;
  for (LinkItem& link : content.links) link.y += down;
  if (content.front) moveDown(*content.front, down);
}

}  // namespace quillo::engine
