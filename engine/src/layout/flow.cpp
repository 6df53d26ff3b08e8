/*
 * Lays out table rows: each cell holds its laid-out boxes, a cursor to the first one not yet
 * taken, and the height still to draw. height measures the row from that remaining content.
 * takeTop splits off the boxes that fit above a page break into a new head row. takeDrawing moves
 * the boxes past the cursor into one fragment with fills and borders, emptying those boxes.
 */
#include "layout/flow.h"

#include <algorithm>

#include "layout/borders.h"

namespace quillo::engine {

void CellLayout::setBoxes(std::vector<Box> laidOut) {
  // The cursor and the remaining height are reset to cover all the new boxes.
  boxes = std::move(laidOut);
  first = 0;
  remaining = 0;
  for (const Box& box : boxes) remaining += box.height;
}

int RowLayout::height() const {
  // An exact height ignores content: the row is minHeight tall, or just the height of its borders.
  if (exact) return std::max(minHeight, top + bottom);
  // A height of at least \trrh counts the row's borders in, as an exact one does.
  int content = 0;
  // Cells merged down into later rows don't set this row's height. Example: minHeight 400, borders
  // of 20 and 20, and a cell padded 50 above and below with 300 of content give 440.
  for (const CellLayout& cell : cells)
    if (!cell.spansDown) content = std::max(content, cell.padTop + cell.remaining + cell.padBottom);
  return std::max(minHeight, top + content + bottom);
}

Fragment RowLayout::takeDrawing() {
  Fragment out;
  const int h = height();
  for (CellLayout& cell : cells) {
    if (cell.hidden) continue;
    // extraHeight lets a merged cell reach past this row, and mergedBottom is then the border
    // below it.
    const int cellHeight = h + cell.extraHeight;
    const auto ch = static_cast<float>(cellHeight);
    if (cell.fill != kAutoColor) out.fills.push_back({cell.left, 0, cell.right - cell.left, ch, cell.fill});
    const int borderBelow = cell.extraHeight > 0 ? cell.mergedBottom : bottom;
    // room is the cell's free height after borders, padding and content. Center alignment offsets
    // the content by half of it, bottom alignment by all of it, and an overfull cell keeps its
    // content at the top.
    const int room = cellHeight - top - borderBelow - (cell.padTop + cell.remaining + cell.padBottom);
    int offset = 0;
    if (room > 0 && cell.valign == VerticalAlignment::Center) offset = room / 2;
    if (room > 0 && cell.valign == VerticalAlignment::Bottom) offset = room;
    auto y = static_cast<float>(top + cell.padTop + offset);
    for (std::size_t i = cell.first; i < cell.boxes.size(); ++i) {
      out.append(std::move(cell.boxes[i].content), 0, y);
      y += static_cast<float>(cell.boxes[i].height);
    }
    // Borders run along the cell's full height, including any merged extra.
    drawBorder(out, cell.borderTop, cell.left, 0, cell.right, 0);
    drawBorder(out, cell.borderBottom, cell.left, ch, cell.right, ch);
    drawBorder(out, cell.borderLeft, cell.left, 0, cell.left, ch);
    drawBorder(out, cell.borderRight, cell.right, 0, cell.right, ch);
  }
  return out;
}

bool RowLayout::takeTop(int available, RowLayout& head, bool atLeastOne) {
  // Example: 1000 available with borders of 20 and 20 leaves 960; padding of 50 and 50 leaves 860,
  // so boxes of 400, 400 and 400 give two to the head.
  const int limit = available - top - bottom;
  std::vector<std::size_t> counts(cells.size(), 0);
  bool any = false;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const CellLayout& cell = cells[c];
    const int cellLimit = limit - cell.padTop - cell.padBottom;
    int used = 0;
    std::size_t i = cell.first;
    while (i < cell.boxes.size() && used + cell.boxes[i].height <= cellLimit) used += cell.boxes[i++].height;
    // atLeastOne forces one box into the head even when it is taller than the room, so a break
    // always takes something.
    if (atLeastOne && i == cell.first && i < cell.boxes.size()) ++i;
    counts[c] = i - cell.first;
    any = any || counts[c] > 0;
  }
  // If no cell gives up a box, the row is left as it was.
  if (!any) return false;
  head = RowLayout{{}, top, bottom, 0, keep, false, false};
  for (std::size_t c = 0; c < cells.size(); ++c) {
    CellLayout& cell = cells[c];
    // The head takes a merged cell's lines as its own: the merge ends at the page break.
    CellLayout part;
    part.left = cell.left;
    part.right = cell.right;
    part.borderLeft = cell.borderLeft;
    part.borderTop = cell.borderTop;
    part.borderRight = cell.borderRight;
    part.borderBottom = cell.borderBottom;
    part.fill = cell.fill;
    part.padTop = cell.padTop;
    part.padBottom = cell.padBottom;
    part.valign = cell.valign;
    part.hidden = cell.hidden;
    std::vector<Box> moved;
    moved.reserve(counts[c]);
    for (std::size_t i = 0; i < counts[c]; ++i) {
      cell.remaining -= cell.boxes[cell.first].height;
      moved.push_back(std::move(cell.boxes[cell.first++]));
    }
    part.setBoxes(std::move(moved));
    head.cells.push_back(std::move(part));
  }
  // The remainder is sized by its own content alone.
  minHeight = 0;
  return true;
}

}  // namespace quillo::engine
