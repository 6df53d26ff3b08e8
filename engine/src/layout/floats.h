// Objects placed apart from the run of text (shapes: pictures, text boxes, rectangles,
// lines): where each stands in a flow, the room it leaves the lines beside it, and its
// drawing.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "document/document.h"
#include "layout/display_list.h"

namespace quillo::engine {

class LayoutContext;

// Where a flow stands on the paper, for objects placed from the page or its margins: x of
// the flow's left edge, the margins, and the paper y of a flow y (as far as known when the
// lines are laid out). A flow without one (a table cell, a text box) measures such objects
// from its column and paragraph instead.
struct PaperFrame {
  float columnX = 0;
  float marginLeft = 0, marginRight = 0;
  float marginTop = 0, marginBottom = 0;
  float paperWidth = 0, paperHeight = 0;
  std::function<float(double flowY)> paperY;
};

// The objects of one flow that text wraps around, in the flow's coordinates (x from its
// left edge, y from its top).
class FloatArea {
 public:
  struct Exclusion {
    float left = 0, top = 0, right = 0, bottom = 0;  // wrap distances included
    WrapKind wrap = WrapKind::Square;
    WrapSide side = WrapSide::Both;
  };
  // Room for a line: where it may start and end, and how far it moves down first.
  struct Room {
    float left = 0, right = 0;
    float down = 0;
    // Text on both sides of an object: the line goes on from left2 to right2 past it.
    bool split = false;
    float left2 = 0, right2 = 0;
  };

  void setFrame(std::optional<PaperFrame> frame) { frame_ = std::move(frame); }
  const std::optional<PaperFrame>& frame() const { return frame_; }
  void add(const Exclusion& exclusion) { exclusions_.push_back(exclusion); }
  // Objects of the page a line lands on that stand outside the flow (a header's logo reaching
  // down into the body): `objects(y, height, out)` adds those about a line at flow `y`, in the
  // flow's coordinates.
  using PageObjects = std::function<void(float y, float height, std::vector<Exclusion>& out)>;
  void setPageObjects(PageObjects objects) { pageObjects_ = std::move(objects); }
  bool empty() const { return exclusions_.empty() && !pageObjects_; }
  // Those not yet forgotten below the last line asked about.
  const std::vector<Exclusion>& exclusions() const { return exclusions_; }
  // The room of a line from `y` about `height` tall between `left` and `right`: beside the
  // objects it meets on the side their wrap leaves text, else below them. Objects wholly
  // above `y` are forgotten: lines only go down.
  Room room(float y, float height, float left, float right);

 private:
  std::optional<PaperFrame> frame_;
  std::vector<Exclusion> exclusions_;
  PageObjects pageObjects_;
  std::vector<Exclusion> withPage_;  // reused: the flow's objects and the page's
};

// The objects anchored in one paragraph: placed when the paragraph starts, at flow y
// `top`, in a column `width` wide whose lines start at `indent`; those text wraps around
// are added to `area`.
class AnchoredObjects {
 public:
  // A text box (a frame) without a width of its own is as wide as the column, without a
  // height as tall as its text.
  AnchoredObjects(const Paragraph& paragraph, double top, int width, float indent, FloatArea& area,
                  LayoutContext& context);
  bool empty() const { return placed_.empty(); }
  // Draws them into the box of the paragraph's first line, whose text starts at flow y
  // `lineTop`; behind the text first, in their order (\shpz).
  void draw(Fragment& out, double lineTop, LayoutContext& context) const;

 private:
  struct Placed {
    const InlinePicture* object = nullptr;
    float x = 0;
    double y = 0;
    int width = 0, height = 0;
  };
  std::vector<Placed> placed_;
};

// Whether a paragraph anchors any object.
bool anchorsObjects(const Paragraph& paragraph);

// Moves a box's drawing `down` and makes it that much taller.
void moveDown(Fragment& content, float down);

}  // namespace quillo::engine
