// Breaking one paragraph into line boxes.
#pragma once

#include <vector>

#include "layout/flow.h"
#include "layout/layout_context.h"

namespace quillo::engine {

// Lays a paragraph out in a text column `width` twips wide and appends one flow item
// per line; x is measured from the column's left edge. Space before goes on top of the
// first line, space after below the last; a page break inside the paragraph starts
// the following line on a new page.
void layoutParagraph(const Paragraph& paragraph, int width, LayoutContext& context, Flow& out);

}  // namespace quillo::engine
