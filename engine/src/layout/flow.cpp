#include "layout/flow.h"

#include <algorithm>

namespace quillo::engine {

void CellLayout::setBoxes(std::vector<Box> laidOut) {
  boxes = std::move(laidOut);
  first = 0;
  remaining = 0;
  for (const Box& box : boxes) remaining += box.height;
}

int RowLayout::height() const {
  int content = minHeight;
  for (const CellLayout& cell : cells) content = std::max(content, cell.remaining);
  return top + content + bottom;
}

Fragment RowLayout::takeDrawing() {
  Fragment out;
  const auto h = static_cast<float>(height());
  for (CellLayout& cell : cells) {
    float y = static_cast<float>(top);
    for (std::size_t i = cell.first; i < cell.boxes.size(); ++i) {
      out.append(std::move(cell.boxes[i].content), 0, y);
      y += static_cast<float>(cell.boxes[i].height);
    }
    if (cell.borderTop > 0)
      out.rules.push_back({cell.left, 0, cell.right, 0, static_cast<float>(cell.borderTop)});
    if (cell.borderBottom > 0)
      out.rules.push_back({cell.left, h, cell.right, h, static_cast<float>(cell.borderBottom)});
    if (cell.borderLeft > 0)
      out.rules.push_back({cell.left, 0, cell.left, h, static_cast<float>(cell.borderLeft)});
    if (cell.borderRight > 0)
      out.rules.push_back({cell.right, 0, cell.right, h, static_cast<float>(cell.borderRight)});
  }
  return out;
}

bool RowLayout::takeTop(int available, RowLayout& head, bool atLeastOne) {
  const int limit = available - top - bottom;
  std::vector<std::size_t> counts(cells.size(), 0);
  bool any = false;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const CellLayout& cell = cells[c];
    int used = 0;
    std::size_t i = cell.first;
    while (i < cell.boxes.size() && used + cell.boxes[i].height <= limit) used += cell.boxes[i++].height;
    if (atLeastOne && i == cell.first && i < cell.boxes.size()) ++i;
    counts[c] = i - cell.first;
    any = any || counts[c] > 0;
  }
  if (!any) return false;
  head = RowLayout{{}, top, bottom, 0, keep};
  for (std::size_t c = 0; c < cells.size(); ++c) {
    CellLayout& cell = cells[c];
    CellLayout part;
    part.left = cell.left;
    part.right = cell.right;
    part.borderLeft = cell.borderLeft;
    part.borderTop = cell.borderTop;
    part.borderRight = cell.borderRight;
    part.borderBottom = cell.borderBottom;
    std::vector<Box> moved;
    moved.reserve(counts[c]);
    for (std::size_t i = 0; i < counts[c]; ++i) {
      cell.remaining -= cell.boxes[cell.first].height;
      moved.push_back(std::move(cell.boxes[cell.first++]));
    }
    part.setBoxes(std::move(moved));
    head.cells.push_back(std::move(part));
  }
  minHeight = 0;
  return true;
}

}  // namespace quillo::engine
