// The content stream of one laid-out page: rules as stroked paths, glyph runs as
// TJ arrays of two-byte glyph numbers in the page's embedded fonts.
#pragma once

#include <string>
#include <vector>

#include "layout/display_list.h"
#include "pdf/pdf_images.h"

namespace quillo::engine {

// How a face is written into the PDF: its widths as the font declares them (thousandths
// of an em, per glyph) and the glyphs the pages draw with it. A face without widths is
// not drawn.
struct PdfFace {
  std::vector<double> widths;
  std::vector<bool> used;
};

// Operators of one page in twips from its top left corner, the coordinate flip put in
// front; marks each glyph drawn in `faces` (indexed by face id, resource /F<id>). A
// picture missing from `images` is not drawn.
std::string pageContent(const DisplayPage& page, std::vector<PdfFace>& faces,
                        const PdfImageNumbers& images = {});

}  // namespace quillo::engine
