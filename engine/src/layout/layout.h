// Laying a document out in pages.
#pragma once

#include <vector>

#include "document/document.h"
#include "fonts/font_book.h"
#include "layout/display_list.h"

namespace quillo::engine {

// Where text goes on every page, after sanitising the page set-up.
struct PageGeometry {
  int paperWidth = 0;
  int paperHeight = 0;
  int left = 0;  // text column
  int width = 0;
  int bodyTop = 0;
  int bodyBottom = 0;
  int headerTop = 0;
  int footerBottom = 0;
};

// Paper no smaller than half an inch and no larger than a PDF page may be (200 inches);
// margins shrunk so that a usable text column remains.
PageGeometry pageGeometry(const PageSetup& page);

// Lays the whole document out once, in twips, with the header and footer on every
// page. The result does not depend on where the pages are drawn later.
std::vector<DisplayPage> layoutDocument(const Document& doc, FontBook& fonts);

}  // namespace quillo::engine
