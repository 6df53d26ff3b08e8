#include "layout/block_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "layout/borders.h"
#include "layout/paragraph_layout.h"
#include "rtf/rtf_reader.h"

namespace quillo::engine {
namespace {

constexpr int kFallbackCellWidth = 1440;

// Cell edges of a row: from \trleft and the \cellx boundaries, moved for the row's
// alignment. Cells without a boundary of their own share the rest of the column.
std::vector<std::pair<float, float>> cellEdges(const Row& row, int width) {
  const RowDef& def = *row.def;
  std::vector<std::pair<float, float>> edges;
  int left = def.left;
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    int right = 0;
    if (i < def.cells.size()) {
      right = std::max(left, def.cells[i].right);
    } else {
      right = left + (def.cells.empty() ? std::max(kFallbackCellWidth,
                                                   (width - def.left) / static_cast<int>(row.cells.size()))
                                        : kFallbackCellWidth);
    }
    edges.emplace_back(static_cast<float>(left), static_cast<float>(right));
    left = right;
  }
  if (edges.empty()) return edges;
  float shift = 0;
  const float span = edges.back().second - edges.front().first;
  if (def.alignment == RowAlignment::Center)
    shift = (static_cast<float>(width) - span) / 2 - edges.front().first;
  if (def.alignment == RowAlignment::Right) shift = static_cast<float>(width) - edges.back().second;
  for (auto& edge : edges) {
    edge.first += shift;
    edge.second += shift;
  }
  return edges;
}

CellDef cellDefAt(const RowDef& def, std::size_t i) {
  return i < def.cells.size() ? def.cells[i] : CellDef{};
}

// The boxes of a cell's flow; the footnotes their lines call for go to `notes`.
std::vector<Box> toBoxes(Flow& flow, std::vector<std::shared_ptr<const NoteLines>>& notes) {
  std::vector<Box> boxes;
  boxes.reserve(flow.items.size());
  for (FlowItem& item : flow.items) {
    if (item.notes) notes.push_back(std::move(item.notes));
    if (item.row) {
      boxes.push_back(Box{item.row->height(), item.row->takeDrawing()});
    } else {
      boxes.push_back(std::move(item.box));
    }
  }
  return boxes;
}

// A side's padding: the cell's own, else the row's, else `fallback`.
int padding(int cell, int row, int fallback) {
  if (cell != kNoPadding) return cell;
  return row != kNoPadding ? row : fallback;
}

// A cell's own border, else the row's: a cell that names a side without a border keeps none.
Border either(const Border& own, const Border& row) { return own.named ? own : row; }

// Where a row stands in its table: which row borders (\trbrdr*) it takes.
struct RowPlace {
  bool first = false;
  bool last = false;
};

// The lines of a cell in a row of exact height: those that fit `room` whole stay, the
// next is drawn cut at the row's edges (the text starts `padTop` below the row's top,
// which is `height` above its bottom), and the rest go.
void cutToHeight(std::vector<Box>& boxes, int room, int padTop, int height) {
  int used = 0;
  std::size_t fits = 0;
  while (fits < boxes.size() && used + boxes[fits].height <= room) used += boxes[fits++].height;
  if (fits < boxes.size() && padTop + used < height) {
    Box& cut = boxes[fits++];
    const auto top = static_cast<float>(-padTop - used), bottom = static_cast<float>(height - padTop - used);
    for (GlyphRunItem& run : cut.content.glyphRuns) {
      run.clipTop = top;
      run.clipBottom = bottom;
    }
    std::erase_if(cut.content.rules, [&](const RuleItem& r) { return std::min(r.y1, r.y2) > bottom; });
    std::erase_if(cut.content.images, [&](const ImageItem& i) { return i.y + i.height > bottom; });
    std::erase_if(cut.content.fills, [&](const FillItem& f) { return f.y + f.height > bottom; });
    cut.height = std::max(0, room - used);
  }
  boxes.resize(fits);
}

RowLayout layoutRow(const Row& row, int width, int depth, RowPlace place, LayoutContext& context) {
  const RowDef& rowDef = *row.def;
  RowLayout layout;
  layout.keep = rowDef.keep;
  layout.minHeight = rowDef.minHeight;
  layout.exact = rowDef.exactHeight && rowDef.minHeight > 0;
  if (layout.exact) layout.keep = true;  // its height is fixed: nothing to split
  const auto edges = cellEdges(row, width);
  const Rgb rowFill = context.doc().fill(rowDef.shading);
  const Padding& rowPad = rowDef.padding;
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    const CellDef def = cellDefAt(rowDef, i);
    // Cells merged into this one from the right (\clmgf, \clmrg) widen it.
    std::size_t end = i + 1;
    if (def.hmerge == CellMerge::First) {
      while (end < row.cells.size() && cellDefAt(rowDef, end).hmerge == CellMerge::Continued) ++end;
    }
    const CellDef lastDef = cellDefAt(rowDef, end - 1);
    CellLayout cell;
    cell.left = edges[i].first;
    cell.right = edges[end - 1].second;
    cell.borderLeft = either(def.left, i == 0 ? rowDef.borderLeft : rowDef.borderInsideV);
    cell.borderTop = either(def.top, place.first ? rowDef.borderTop : rowDef.borderInsideH);
    cell.borderRight = either(lastDef.rightBorder, end == row.cells.size() ? rowDef.borderRight : Border{});
    cell.borderBottom = either(def.bottom, place.last ? rowDef.borderBottom : Border{});
    const Rgb fill = context.doc().fill(def.shading);
    cell.fill = fill != kAutoColor ? fill : rowFill;
    cell.valign = def.valign;
    cell.vmerge = def.vmerge;
    cell.padTop = padding(def.padding.top, rowPad.top, 0);
    cell.padBottom = padding(def.padding.bottom, rowPad.bottom, 0);
    const auto padLeft = static_cast<float>(padding(def.padding.left, rowPad.left, rowDef.gap));
    const auto padRight = static_cast<float>(padding(lastDef.padding.right, rowPad.right, rowDef.gap));
    const float textLeft = cell.left + padLeft;
    const int textWidth = static_cast<int>(std::max(0.0f, cell.right - padRight - textLeft));
    Flow items;
    items.takesNotes = depth == 0;
    if (def.vmerge != CellMerge::Continued) {
      for (std::size_t j = i; j < end; ++j)
        layoutBlocks(row.cells[j].blocks, textWidth, depth + 1, context, items);
    }
    std::vector<Box> boxes = toBoxes(items, layout.notes);
    if (textLeft != 0) {
      for (Box& box : boxes) {
        Fragment moved;
        moved.append(std::move(box.content), textLeft, 0);
        box.content = std::move(moved);
      }
    }
    if (layout.exact)
      cutToHeight(boxes, rowDef.minHeight - cell.padTop - cell.padBottom, cell.padTop, rowDef.minHeight);
    cell.setBoxes(std::move(boxes));
    layout.top = std::max(layout.top, cell.borderTop.thickness());
    layout.cells.push_back(std::move(cell));
    i = end - 1;
  }
  return layout;
}

// Joins each cell that opens a vertical merge (\clvmgf) with the cells of its column
// that continue it (\clvmrg) in the rows below: it is drawn once over their height,
// the last of them growing when its text needs more room, and the rows stay together.
// Linear in the cells: the merges open above a row are matched to its cells left to
// right, and heights are summed once.
void mergeVertically(std::vector<RowLayout>& rows) {
  struct Merge {
    std::size_t row, cell, lastRow;
  };
  struct Open {
    std::size_t merge;
    float left, right;
  };
  std::vector<Merge> merges;
  std::vector<Open> open, next;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    next.clear();
    std::size_t i = 0;
    for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
      CellLayout& cell = rows[r].cells[c];
      while (i < open.size() && open[i].left < cell.left - 0.5f) ++i;  // merges that end above
      if (cell.vmerge == CellMerge::Continued && i < open.size() && std::abs(open[i].left - cell.left) < 1 &&
          std::abs(open[i].right - cell.right) < 1) {
        merges[open[i].merge].lastRow = r;
        cell.hidden = true;
        next.push_back(open[i++]);
      } else if (cell.vmerge == CellMerge::First) {
        merges.push_back({r, c, r});
        next.push_back({merges.size() - 1, cell.left, cell.right});
      }
    }
    std::swap(open, next);
  }
  std::erase_if(merges, [](const Merge& m) { return m.lastRow == m.row; });
  if (merges.empty()) return;
  for (const Merge& m : merges) rows[m.row].cells[m.cell].spansDown = true;
  // The last row of a merge grows for its text; the rows above it are final by then.
  std::sort(merges.begin(), merges.end(),
            [](const Merge& a, const Merge& b) { return a.lastRow < b.lastRow; });
  std::vector<long> above(rows.size() + 1, 0);  // heights of the rows above each row
  std::size_t summed = 0;
  for (const Merge& m : merges) {
    for (; summed < m.lastRow; ++summed) above[summed + 1] = above[summed] + rows[summed].height();
    RowLayout& last = rows[m.lastRow];
    const CellLayout& cell = rows[m.row].cells[m.cell];
    const long have = above[m.lastRow] - above[m.row] + last.height() - rows[m.row].top - last.bottom;
    const long need = cell.padTop + cell.remaining + cell.padBottom;
    if (need > have && !last.exact)
      last.minHeight = static_cast<int>(last.height() - last.top - last.bottom + need - have);
  }
  for (; summed < rows.size(); ++summed) above[summed + 1] = above[summed] + rows[summed].height();
  std::vector<int> keeps(rows.size() + 1, 0);  // merges over each row, as differences
  for (const Merge& m : merges) {
    CellLayout& cell = rows[m.row].cells[m.cell];
    cell.extraHeight = static_cast<int>(above[m.lastRow + 1] - above[m.row + 1]);
    cell.mergedBottom = rows[m.lastRow].bottom;
    ++keeps[m.row];
    --keeps[m.lastRow];
    rows[m.lastRow].keep = true;
  }
  int depth = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    depth += keeps[r];
    if (depth > 0) rows[r].keep = rows[r].keepWithNext = true;
  }
}

// The heading rows (\trhdr) that open a table, drawn once more for each page the
// table goes on to; null when there are none.
std::shared_ptr<const Box> headingOf(std::vector<RowLayout>& rows, const Table& table) {
  std::size_t count = 0;
  while (count < rows.size() && count + 1 < table.rows.size() && table.rows[count].def->header) ++count;
  if (count == 0) return nullptr;
  auto heading = std::make_shared<Box>();
  for (std::size_t i = 0; i < count; ++i) {
    RowLayout copy = rows[i];
    const int h = copy.height();
    heading->content.append(copy.takeDrawing(), 0, static_cast<float>(heading->height));
    heading->height += h;
    rows[i].keepWithNext = true;  // never alone at the foot of a page
  }
  return heading;
}

// A row's footnotes, one under the other.
std::shared_ptr<const NoteLines> joinNotes(const std::vector<std::shared_ptr<const NoteLines>>& notes) {
  auto joined = std::make_shared<NoteLines>();
  for (const auto& each : notes) {
    joined->lines.insert(joined->lines.end(), each->lines.begin(), each->lines.end());
    joined->height += each->height;
  }
  return joined;
}

const ParaFrame* frameOf(std::span<const Block> blocks, std::size_t i) {
  if (i >= blocks.size() || !blocks[i].paragraph) return nullptr;
  return blocks[i].paragraph->format.frame.get();
}

}  // namespace

std::vector<RowLayout> layoutTable(const Table& table, int width, int depth, LayoutContext& context,
                                   int room) {
  std::vector<RowLayout> rows;
  rows.reserve(table.rows.size());
  // Rows only grow below (borders, merges), so the heights summed here never pass the real ones.
  long top = 0;
  for (std::size_t i = 0; i < table.rows.size() && top < room; ++i) {
    rows.push_back(layoutRow(table.rows[i], width, depth, {i == 0, i + 1 == table.rows.size()}, context));
    top += rows.back().height();
  }
  // Where two borders meet, the thicker one is drawn: the later cell, which draws over
  // the earlier one, takes it over.
  const auto thicker = [](const Border& earlier, Border& later) {
    if (later.width > 0 && earlier.thickness() > later.thickness()) later = earlier;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::vector<CellLayout>& cells = rows[i].cells;
    for (std::size_t c = 1; c < cells.size(); ++c) thicker(cells[c - 1].borderRight, cells[c].borderLeft);
    if (i == 0) continue;
    // Both rows' cells run left to right: one pass pairs those of the same column.
    const std::vector<CellLayout>& upper = rows[i - 1].cells;
    std::size_t u = 0;
    for (CellLayout& cell : cells) {
      while (u < upper.size() && upper[u].left < cell.left - 0.5f) ++u;
      if (u < upper.size() && std::abs(upper[u].left - cell.left) < 1 &&
          std::abs(upper[u].right - cell.right) < 1)
        thicker(upper[u].borderBottom, cell.borderTop);
    }
  }
  // A rule between two rows takes its width once, whether it is the upper row's bottom
  // border, the lower row's top border or both. The lower row reserves it, so that a row
  // opening a page keeps room for its own top border.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int bottom = 0;
    for (const CellLayout& cell : rows[i].cells) bottom = std::max(bottom, cell.borderBottom.thickness());
    if (i + 1 < rows.size()) {
      rows[i + 1].top = std::max(rows[i + 1].top, bottom);
      rows[i].below = rows[i + 1].top;
    } else {
      rows[i].bottom = bottom;
    }
  }
  mergeVertically(rows);
  return rows;
}

namespace {

// A paragraph with \contextualspace keeps no space towards a neighbour of its own style.
ParagraphSpacing contextualSpacing(std::span<const Block> blocks, std::size_t b) {
  const ParaFormat& format = blocks[b].paragraph->format;
  if (!format.contextualSpace) return {};
  const auto sameStyle = [&](std::size_t other) {
    return other < blocks.size() && blocks[other].paragraph &&
           blocks[other].paragraph->format.style == format.style;
  };
  return ParagraphSpacing{!(b > 0 && sameStyle(b - 1)), !sameStyle(b + 1)};
}

ParagraphSpacing spacingOf(std::span<const Block> blocks, std::size_t b, const LayoutContext& context) {
  ParagraphSpacing spacing = contextualSpacing(blocks, b);
  if (context.doc().collapseParagraphSpace && spacing.before && b > 0 && blocks[b - 1].paragraph &&
      contextualSpacing(blocks, b - 1).after)
    spacing.beforeCut = blocks[b - 1].paragraph->format.spaceAfter;
  return spacing;
}

}  // namespace

void layoutBlocks(std::span<const Block> blocks, int width, int depth, LayoutContext& context, Flow& out) {
  for (std::size_t b = 0; b < blocks.size(); ++b) layoutBlock(blocks, b, width, depth, context, out);
}

void layoutBlock(std::span<const Block> blocks, std::size_t b, int width, int depth, LayoutContext& context,
                 Flow& out, int room) {
  const Block& block = blocks[b];
  if (block.paragraph) {
    if (block.paragraph->format.frame) {
      const ParaFrame* above = b > 0 ? frameOf(blocks, b - 1) : nullptr;
      layoutFramedParagraph(*block.paragraph, above, frameOf(blocks, b + 1), width, context, out);
    } else {
      layoutParagraph(*block.paragraph, width, context, out, spacingOf(blocks, b, context));
    }
    return;
  }
  if (!block.table) return;
  if (depth > kMaxTableNesting + 1) return;  // the reader never nests deeper
  std::vector<RowLayout> rows = layoutTable(*block.table, width, depth, context, room);
  const std::shared_ptr<const Box> heading = depth == 0 ? headingOf(rows, *block.table) : nullptr;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    RowLayout& row = rows[r];
    FlowItem item;
    item.keepWithNext = row.keepWithNext;
    if (depth == 0) {
      if (heading && !block.table->rows[r].def->header) item.heading = heading;
      if (!row.notes.empty()) item.notes = joinNotes(row.notes);
      item.row = std::make_unique<RowLayout>(std::move(row));
    } else {
      item.box = Box{row.height(), row.takeDrawing()};
    }
    out.add(std::move(item));
  }
}

}  // namespace quillo::engine
