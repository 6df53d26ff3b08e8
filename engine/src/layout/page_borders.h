// The borders drawn around a section's pages.
#pragma once

#include "document/document.h"
#include "layout/display_list.h"
#include "layout/layout.h"

namespace quillo::engine {

// Draws `borders` on a page of geometry `g` whose body runs from `bodyTop` to `bodyBottom`.
void drawPageBorders(const PageBorders& borders, const PageGeometry& g, int bodyTop, int bodyBottom,
                     Fragment& out);

}  // namespace quillo::engine
