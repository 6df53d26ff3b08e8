// Laying a document out in pages.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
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

// The same layout in steps, for a window that shows the first page while the rest is still
// being laid out. The document and fonts must outlive it. Where the document shows page
// counts, the first page is final only with the last, so it comes with them.
class StagedLayout {
 public:
  StagedLayout(const Document& doc, FontBook& fonts);
  ~StagedLayout();
  StagedLayout(const StagedLayout&) = delete;
  StagedLayout& operator=(const StagedLayout&) = delete;

  // Lays out until the first page is final and at least `pages` pages are started, or to
  // the end; true once every page is laid out.
  bool advanceToPages(std::size_t pages);
  // Lays out for about `budget` (at least one step); true once every page is laid out.
  bool advanceFor(std::chrono::steady_clock::duration budget);
  bool done() const;
  // The first page as it will stay, once known.
  const std::optional<DisplayPage>& firstPage() const { return first_; }
  // Every page, once done.
  std::vector<DisplayPage> takePages();

 private:
  bool step();
  struct Run;
  std::unique_ptr<Run> run_;
  std::optional<DisplayPage> first_;
  std::vector<DisplayPage> pages_;
  bool done_ = false;
};

}  // namespace quillo::engine
