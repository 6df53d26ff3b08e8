// The vertical flow the paginator cuts into pages: line boxes, and table rows whose
// cells may be split between their lines.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "document/document.h"
#include "layout/display_list.h"
#include "layout/floats.h"

namespace quillo::engine {

// A piece that is never split: one line of a paragraph, or a row of a nested table.
// Its content is placed relative to its top edge and the text column's left edge.
struct Box {
  int height = 0;
  Fragment content;
};

// Footnote text laid out for the foot of a page, line by line: a page that has no room for
// all of it continues it on the next.
struct NoteLines {
  std::vector<Box> lines;
  int height = 0;
};

// One cell of a laid-out row. Boxes before `first` have gone onto earlier pages.
struct CellLayout {
  float left = 0, right = 0;  // cell edges
  Border borderLeft, borderTop, borderRight, borderBottom;
  Rgb fill = kAutoColor;
  int padTop = 0, padBottom = 0;
  VerticalAlignment valign = VerticalAlignment::Top;
  CellMerge vmerge = CellMerge::None;
  // A vertically merged cell is drawn by its first row, over that row and `extraHeight`
  // more; the rows below leave their part of it out.
  bool spansDown = false;
  bool hidden = false;
  int extraHeight = 0;
  int mergedBottom = 0;  // the room the last merged row keeps for its bottom borders
  std::vector<Box> boxes;
  std::size_t first = 0;
  int remaining = 0;  // height of the boxes from `first` on

  void setBoxes(std::vector<Box> laidOut);
};

struct RowLayout {
  std::vector<CellLayout> cells;
  int top = 0;     // room reserved for the rule above: its top borders, the row above's bottom ones
  int bottom = 0;  // room reserved for the bottom borders (last row of a table)
  // Room the rule under the row takes (the next row reserves it): a row that ends a page
  // draws that rule there, so it fits only with it.
  int below = 0;
  int minHeight = 0;
  bool keep = false;
  bool exact = false;         // exactly minHeight tall, borders included, whatever the cells hold
  bool keepWithNext = false;  // part of a vertical merge or of the heading rows
  std::vector<std::shared_ptr<const NoteLines>> notes{};  // the footnotes its cells' marks call for

  int height() const;
  // The row's drawing: the content of its boxes from `first` on, moved out rather than
  // copied (a row is drawn once), and the cell borders. Heights stay as they were.
  Fragment takeDrawing();
  // Moves the lines that fit into `available` twips, cell by cell, into `head` and
  // leaves the rest in this row; false (and nothing moved) when not even one line of
  // any cell fits, unless `atLeastOne` takes the first line of every cell anyway. Each
  // line is moved once, so splitting a long row is linear.
  bool takeTop(int available, RowLayout& head, bool atLeastOne = false);
};

struct FlowItem {
  Box box;
  std::unique_ptr<RowLayout> row;  // set for a splittable top-level table row
  // The heading rows of the row's table, drawn again above it when it opens a page.
  std::shared_ptr<const Box> heading;
  std::shared_ptr<const NoteLines> notes;  // the footnotes its marks call for, at the page's foot
  bool keepWithNext = false;
  bool breakBefore = false;
  bool columnBreak = false;  // the break before goes to the next column, not the next page

  int height() const { return row ? row->height() : box.height; }
};

// The items a layout appends, in order, each final once added. A listener, when set,
// hears of every item: the paginator takes items off the front as soon as their place
// is decided, so that a long document never holds all of its lines at once.
struct Flow {
  std::deque<FlowItem> items;
  std::function<void(std::deque<FlowItem>&)> listener;
  double height = 0;        // of every item added, taken off or not
  FloatArea floats;         // the objects its lines wrap around
  bool takesNotes = false;  // the body: its lines carry their footnotes

  void add(FlowItem item) {
    height += item.height();
    items.push_back(std::move(item));
    if (listener) listener(items);
  }
};

}  // namespace quillo::engine
