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
// Which of its spaces before and after a paragraph takes: \contextualspace drops those
// next to a paragraph of its own style; where the space between two paragraphs is the
// larger of the two, the space before loses what the one above keeps after it.
struct ParagraphSpacing {
  bool before = true;
  bool after = true;
  int beforeCut = 0;
};

void layoutParagraph(const Paragraph& paragraph, int width, LayoutContext& context, Flow& out,
                     ParagraphSpacing spacing = {});

}  // namespace quillo::engine
