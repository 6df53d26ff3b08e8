// Laying out a sequence of paragraphs and tables into a vertical flow.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "layout/flow.h"
#include "layout/layout_context.h"

namespace quillo::engine {

// Appends the flow of `blocks` in a column `width` twips wide. At depth 0 table rows
// stay splittable; inside cells (depth > 0) each row of a nested table becomes one box.
void layoutBlocks(std::span<const Block> blocks, int width, int depth, LayoutContext& context, Flow& out);

// The same for one of them, blocks[index]: its neighbours decide whether a framed paragraph
// shares their box. Rows of a table that would start `room` twips or more below its top
// are left out (nothing shows them).
void layoutBlock(std::span<const Block> blocks, std::size_t index, int width, int depth,
                 LayoutContext& context, Flow& out, int room = std::numeric_limits<int>::max());

// The rows of a table laid out in a column `width` twips wide; x from the column's left;
// those that would start `room` twips or more below its top left out.
std::vector<RowLayout> layoutTable(const Table& table, int width, int depth, LayoutContext& context,
                                   int room = std::numeric_limits<int>::max());

}  // namespace quillo::engine
