/*
 * Draws a section's page border on one page's fragment. Each side's line centre is placed either
 * out from the text column and body or in from the paper edges, and only sides with a width are
 * drawn.
 */
#include "layout/page_borders.h"

#include "layout/borders.h"

namespace quillo::engine {

void drawPageBorders(const PageBorders& borders, const PageGeometry& g, int bodyTop, int bodyBottom,
                     Fragment& out) {
  const Border* sides[] = {&borders.left, &borders.top, &borders.right, &borders.bottom};
  bool any = false;
  for (const Border* side : sides) any = any || side->width > 0;
  // No side has a width, so nothing is drawn.
  if (!any) return;
  // The centre of each side's line: its space out from the text, or in from the paper's edge.
  const auto half = [](const Border& b) { return static_cast<float>(b.thickness()) / 2; };
  float left = 0, top = 0, right = 0, bottom = 0;
  if (!borders.fromEdge) {
    // Example: text column at 1800, space 480, thickness 20 puts the centre at 1310, so the line's
    // inner edge sits 480 from the text.
    left = static_cast<float>(g.left - borders.left.space) - half(borders.left);
    right = static_cast<float>(g.left + g.width + borders.right.space) + half(borders.right);
    top = static_cast<float>(bodyTop - borders.top.space) - half(borders.top);
    bottom = static_cast<float>(bodyBottom + borders.bottom.space) + half(borders.bottom);
  } else {
    // Example: space 480, thickness 20 puts the centre at 490, so the line's outer edge sits 480
    // from the paper.
    left = static_cast<float>(borders.left.space) + half(borders.left);
    right = static_cast<float>(g.paperWidth - borders.right.space) - half(borders.right);
    top = static_cast<float>(borders.top.space) + half(borders.top);
    bottom = static_cast<float>(g.paperHeight - borders.bottom.space) - half(borders.bottom);
  }
  // Each line spans between the other sides' centre lines, so the corners meet at those centres
  // even when a crossing side is not drawn.
  if (borders.top.width > 0) drawBorder(out, borders.top, left, top, right, top);
  if (borders.bottom.width > 0) drawBorder(out, borders.bottom, left, bottom, right, bottom);
  if (borders.left.width > 0) drawBorder(out, borders.left, left, top, left, bottom);
  if (borders.right.width > 0) drawBorder(out, borders.right, right, top, right, bottom);
}

}  // namespace quillo::engine
