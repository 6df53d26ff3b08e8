// Headers and footers laid out for the pages that show them.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "document/document.h"
#include "fonts/font_book.h"
#include "layout/display_list.h"
#include "layout/floats.h"
#include "layout/flow.h"
#include "layout/layout.h"
#include "layout/layout_context.h"

namespace quillo::engine {

// The page's margins and paper, for objects placed from them.
PaperFrame paperFrameOf(const PageGeometry& g);

// The header and footer stories of one layout, cut into pieces: the blocks without
// page-number fields are laid out once and shared by every page, the others for each page,
// each of their lines or rows shared with the pages before that drew it alike. A page that
// would keep more than a little drawing of its own keeps a LateStory instead, and the story
// is laid out again when the page is drawn. The document and fonts must outlive it; it
// lays out with a context of its own, so the body's is never disturbed.
class PageStories final : public LateStories {
 public:
  using PageNumbers = LayoutContext::PageNumbers;

  // A story as one page shows it.
  struct OnPage {
    std::vector<SharedFragment> parts;  // moved down from the story's top; none when late
    bool laid = false;
    bool late = false;          // to be laid out again when the page is drawn
    bool showedCounts = false;  // its fields showed page counts
  };

  // The stories of `sections` laid out on pages of `geometry`, section by section.
  PageStories(const Document& doc, FontBook& fonts, const std::vector<Section>& sections,
              std::vector<PageGeometry> geometry);

  bool hasFields(int story, std::size_t section, bool footer);
  // The story's height on a page of `section` showing `shown`; the drawing of a story with
  // page fields goes into `onPage`.
  int height(int story, std::size_t section, bool footer, const PageNumbers& shown, OnPage& onPage);
  // The same for any story, its drawing always into `onPage`.
  int lay(int story, std::size_t section, bool footer, const PageNumbers& shown, OnPage& onPage);

  std::shared_ptr<const std::vector<SharedFragment>> parts(const LateStory& story) override;

  // The objects of a story that text wraps around, on the paper (x from its left edge, y
  // from its top), wrap distances included: those reaching below the story's text shorten
  // the body's lines beside them.
  const std::vector<FloatArea::Exclusion>& wrapObjects(int story, std::size_t section, bool footer);
  // Whether any header or footer anchors objects: only then can one reach into the body.
  bool anchorObjects() const { return anchorObjects_; }

 private:
  // Consecutive blocks of a story: laid out once and shared by every page when they show no
  // page number, else laid out for each page.
  struct Piece {
    std::size_t begin = 0, end = 0;
    std::shared_ptr<const Fragment> shared;  // null for a piece laid out for each page
    int height = 0;                          // of a shared piece
    // Of a piece laid out for each page: the drawing of each of its lines and rows as last
    // kept, which the pages that draw it alike share.
    std::vector<std::shared_ptr<const Fragment>> drawn;
  };
  struct Laid {
    std::vector<Piece> pieces;
    int height = 0;  // of a story without fields
    bool hasFields = false;
  };

  Laid& laid(int story, std::size_t section, bool footer);
  int layPieces(int story, std::size_t section, bool footer, const PageNumbers& shown, OnPage& out,
                bool forDrawing);
  Fragment layBlocks(int story, std::size_t section, std::size_t begin, std::size_t end,
                     const PageNumbers& shown, int room, int& height, std::vector<Box>* lines = nullptr,
                     std::vector<FloatArea::Exclusion>* objects = nullptr);
  std::optional<PaperFrame> storyFrame(const std::vector<Block>& blocks, std::size_t section, bool footer,
                                       int height) const;
  PageNumbers numbers(const LateStory& story) const;

  const Document& doc_;
  LayoutContext context_;
  std::vector<PageGeometry> geometry_;
  std::vector<NumberFormat> formats_;  // by section
  std::set<int> footerStories_;        // the stories that are footers somewhere
  bool anchorObjects_ = false;
  std::map<std::tuple<int, int, int>, Laid> stories_;  // by story, width and room
  std::map<std::tuple<int, std::size_t, bool>, std::vector<FloatArea::Exclusion>> wrapObjects_;
  // The late stories drawn last, for a page drawn more than once (each kind of item in
  // turn, or repainted).
  std::mutex mutex_;
  std::list<std::pair<LateStory, std::shared_ptr<const std::vector<SharedFragment>>>> drawnLast_;
};

}  // namespace quillo::engine
