/*
 * Lays out one table row whose cells each hold a vertical stack of boxes. The row's height is the
 * tallest cell content or the minimum, plus the top and bottom insets. draw() places every cell's
 * boxes from the top inset down and adds its borders as rules spanning that height. split()
 * divides each cell's stack into the part that fits a given height and the rest.
 */
#include "flow.h"

#include <algorithm>

namespace quillo::engine {

int CellLayout::contentHeight() const {
  int sum = 0;
  for (const Box& box : boxes) sum += box.height;
  return sum;
}

int RowLayout::height() const {
  int content = minHeight;
  for (const CellLayout& cell : cells) content = std::max(content, cell.contentHeight());
  return top + content + bottom;
}

Fragment RowLayout::draw() const {
  Fragment out;
  const auto h = static_cast<float>(height());
  for (const CellLayout& cell : cells) {
    float y = static_cast<float>(top);
    for (const Box& box : cell.boxes) {
      out.append(box.content, 0, y);
      y += static_cast<float>(box.height);
    }
    // Border rules run along the cell's left and right edges and along y 0 and the row height h,
    // with the border width as their thickness; a width of zero draws nothing.
    if (cell.borderTop > 0) out.rules.push_back({cell.left, 0, cell.right, 0, static_cast<float>(cell.borderTop)});
    if (cell.borderBottom > 0) out.rules.push_back({cell.left, h, cell.right, h, static_cast<float>(cell.borderBottom)});
    if (cell.borderLeft > 0) out.rules.push_back({cell.left, 0, cell.left, h, static_cast<float>(cell.borderLeft)});
    if (cell.borderRight > 0) out.rules.push_back({cell.right, 0, cell.right, h, static_cast<float>(cell.borderRight)});
  }
  return out;
}

bool RowLayout::split(int available, RowLayout& first, RowLayout& rest) const {
  const int limit = available - top - bottom;
  first = RowLayout{{}, top, bottom, 0, keep};
  rest = RowLayout{{}, top, bottom, 0, keep};
  bool tookAny = false;
  for (const CellLayout& cell : cells) {
    CellLayout head = cell;
    CellLayout tail = cell;
    head.boxes.clear();
    tail.boxes.clear();
    int used = 0;
    std::size_t i = 0;
    // Boxes are taken in order while their running total stays within the limit: with limit 100
    // and boxes 40, 50, 30 the head gets 40 and 50 and the tail gets 30. A first box taller than
    // the limit, or a negative limit, leaves the head empty.
    for (; i < cell.boxes.size() && used + cell.boxes[i].height <= limit; ++i) used += cell.boxes[i].height;
    head.boxes.assign(cell.boxes.begin(), cell.boxes.begin() + static_cast<std::ptrdiff_t>(i));
    tail.boxes.assign(cell.boxes.begin() + static_cast<std::ptrdiff_t>(i), cell.boxes.end());
    // Every cell goes into both halves, even with no boxes, so columns and borders stay in place;
    // the result is true only when some cell moved a box into the first half.
    if (i > 0) tookAny = true;
    first.cells.push_back(std::move(head));
    rest.cells.push_back(std::move(tail));
  }
  return tookAny;
}

}  // namespace quillo::engine
