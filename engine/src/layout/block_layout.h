// Laying out a sequence of paragraphs and tables into a vertical flow.
#pragma once

#include <span>
#include <vector>

#include "layout/flow.h"
#include "layout/layout_context.h"

namespace quillo::engine {

// Appends the flow of `blocks` in a column `width` twips wide. At depth 0 table rows
// stay splittable; inside cells (depth > 0) each row of a nested table becomes one box.
void layoutBlocks(std::span<const Block> blocks, int width, int depth, LayoutContext& context, Flow& out);

// The same for one of them, blocks[index]: its neighbours decide whether a framed paragraph
// shares their box.
void layoutBlock(std::span<const Block> blocks, std::size_t index, int width, int depth,
                 LayoutContext& context, Flow& out);

// The rows of a table laid out in a column `width` twips wide; x from the column's left.
std::vector<RowLayout> layoutTable(const Table& table, int width, int depth, LayoutContext& context);

}  // namespace quillo::engine
