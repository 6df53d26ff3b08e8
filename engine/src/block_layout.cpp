/*
 * Lays out a story's blocks into a Flow: paragraphs go to layoutParagraph, and each table is laid
 * out row by row, every cell's blocks recursively one level deeper at the cell's text width.
 * layoutTable then settles the rule width shared by neighbouring rows. At depth 0 each row stays a
 * RowLayout item of its own, while inside a cell rows are flattened into plain boxes and shifted
 * to the cell's text edge.
 */
#include "block_layout.h"

#include <algorithm>

#include "paragraph_layout.h"
#include "quillo_engine/rtf_reader.h"

namespace quillo::engine {
namespace {

// Width of a cell without a \cellx when the definition names some cells, and the least width when
// it names none.
constexpr int kFallbackCellWidth = 1440;

// Cell edges of a row: from \trleft and the \cellx boundaries, moved for the row's
// alignment. Cells without a boundary of their own share the rest of the column.
std::vector<std::pair<float, float>> cellEdges(const Row& row, int width) {
  const RowDef& def = *row.def;
  std::vector<std::pair<float, float>> edges;
  int left = def.left;
  // Each cell starts where the previous one ended, and std::max keeps a boundary left of its start
  // from giving a negative width. With no \cellx at all, three cells and width 9000 from left 0
  // each get max(1440, 3000) = 3000.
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
  // Edges come from \trleft and then move as a whole: cells spanning 0 to 4000 in width 9000 shift
  // by 2500 for Center and by 5000 for Right.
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

std::vector<Box> toBoxes(Flow& flow) {
  std::vector<Box> boxes;
  boxes.reserve(flow.items.size());
  for (FlowItem& item : flow.items) {
    if (item.row) {
      boxes.push_back(Box{item.row->height(), item.row->takeDrawing()});
    } else {
      boxes.push_back(std::move(item.box));
    }
  }
  return boxes;
}

RowLayout layoutRow(const Row& row, int width, int depth, LayoutContext& context) {
  RowLayout layout;
  layout.keep = row.def->keep;
  layout.minHeight = row.def->minHeight;
  const auto edges = cellEdges(row, width);
  const auto gap = static_cast<float>(row.def->gap);
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    const CellDef def = cellDefAt(*row.def, i);
    CellLayout cell;
    cell.left = edges[i].first;
    cell.right = edges[i].second;
    cell.borderLeft = def.left.width;
    cell.borderTop = def.top.width;
    cell.borderRight = def.rightBorder.width;
    cell.borderBottom = def.bottom.width;
    // Text sits inside \trgaph on both sides: a cell from 0 to 2000 with gap 108 lays out from 108
    // over 1784 twips, and a gap wider than half the cell leaves zero width.
    const float textLeft = cell.left + gap;
    const int textWidth = static_cast<int>(std::max(0.0f, cell.right - gap - textLeft));
    Flow items;
    layoutBlocks(row.cells[i].blocks, textWidth, depth + 1, context, items);
    std::vector<Box> boxes = toBoxes(items);
    // Cell content is laid out from x = 0, so each box's fragment is rebuilt with every glyph and
    // rule moved right by textLeft.
    if (textLeft != 0) {
      for (Box& box : boxes) {
        Fragment moved;
        moved.append(std::move(box.content), textLeft, 0);
        box.content = std::move(moved);
      }
    }
    cell.setBoxes(std::move(boxes));
    // The row's top reserve starts as its thickest cell top border; layoutTable may raise it.
    layout.top = std::max(layout.top, cell.borderTop);
    layout.cells.push_back(std::move(cell));
  }
  return layout;
}

}  // namespace

std::vector<RowLayout> layoutTable(const Table& table, int width, int depth, LayoutContext& context) {
  std::vector<RowLayout> rows;
  rows.reserve(table.rows.size());
  for (const Row& row : table.rows) rows.push_back(layoutRow(row, width, depth, context));
  // A rule between two rows takes its width once, whether it is the upper row's bottom
  // border, the lower row's top border or both. The lower row reserves it, so that a row
  // opening a page keeps room for its own top border.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int bottom = 0;
    for (const CellLayout& cell : rows[i].cells) bottom = std::max(bottom, cell.borderBottom);
    if (i + 1 < rows.size()) {
      rows[i + 1].top = std::max(rows[i + 1].top, bottom);
    } else {
      rows[i].bottom = bottom;
    }
  }
  return rows;
}

void layoutBlocks(std::span<const Block> blocks, int width, int depth, LayoutContext& context, Flow& out) {
  for (const Block& block : blocks) {
    if (block.paragraph) {
      layoutParagraph(*block.paragraph, width, context, out);
      continue;
    }
    if (!block.table) continue;
    if (depth > kMaxTableNesting + 1) continue;  // the reader never nests deeper
    for (RowLayout& row : layoutTable(*block.table, width, depth, context)) {
      FlowItem item;
      if (depth == 0) {
        item.row = std::make_unique<RowLayout>(std::move(row));
      } else {
        item.box = Box{row.height(), row.takeDrawing()};
      }
      out.add(std::move(item));
    }
  }
}

}  // namespace quillo::engine
