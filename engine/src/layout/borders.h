// Drawing borders and the frames of paragraphs with borders or shading.
#pragma once

#include "layout/flow.h"
#include "layout/layout_context.h"

namespace quillo::engine {

// Appends the rules of `border` along the line from (x1, y1) to (x2, y2), which is
// horizontal or vertical; the border's thickness is centred on the line.
void drawBorder(Fragment& out, const Border& border, float x1, float y1, float x2, float y2);

// Lays a paragraph with a frame out like layoutParagraph and draws its borders and
// shading around the lines. A paragraph whose neighbour above (below) has an equal
// frame shares its box: no border between them, except \brdrbtw.
void layoutFramedParagraph(const Paragraph& paragraph, const ParaFrame* above, const ParaFrame* below,
                           int width, LayoutContext& context, Flow& out);

}  // namespace quillo::engine
