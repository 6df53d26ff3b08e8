// Laid-out pages written as a PDF of our own making, without a QPainter in between:
// text in embedded (subset) TrueType fonts with a ToUnicode map so that text
// extraction gives the words back, rules as paths, content streams compressed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_book.h"
#include "layout/display_list.h"
#include "quillo_engine/engine.h"

namespace quillo::engine {

// The whole PDF file, or nothing when a face the pages draw with is not a TrueType
// file identical to the one the layout measured (the caller then paints through Qt).
// `xmp` goes into the catalog's metadata stream unchanged.
std::optional<std::string> exportPdf(const std::vector<DisplayPage>& pages, const FontBook& fonts,
                                     const PdfInfo& info, std::string_view xmp);

}  // namespace quillo::engine
