#include "layout/layout.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <utility>

#include "layout/block_layout.h"
#include "layout/layout_context.h"
#include "layout/page_borders.h"
#include "layout/paginator.h"

namespace quillo::engine {
namespace {

constexpr int kMinPaper = 720;
constexpr int kMaxPaper = 288000;  // 200 inches, the largest PDF page
constexpr int kMinColumn = 360;

int paperSide(int value, int fallback) {
  if (value <= 0) return fallback;
  return std::clamp(value, kMinPaper, kMaxPaper);
}

// Shrinks two opposite margins proportionally so that at least `minimum` remains.
std::pair<int, int> fitMargins(int a, int b, int paper, int minimum) {
  a = std::max(0, a);
  b = std::max(0, b);
  const int room = paper - minimum;
  if (a + b <= room) return {a, b};
  if (room <= 0 || a + b == 0) return {0, 0};
  const double scale = static_cast<double>(room) / (a + b);
  return {static_cast<int>(a * scale), static_cast<int>(b * scale)};
}

Fragment stack(Flow& flow, int& height) {
  Fragment out;
  height = 0;
  for (FlowItem& item : flow.items) {
    if (item.row) {
      out.append(item.row->takeDrawing(), 0, static_cast<float>(height));
      height += item.row->height();
    } else {
      out.append(std::move(item.box.content), 0, static_cast<float>(height));
      height += item.box.height;
    }
  }
  return out;
}

// Exactly the room a page's parts need: room left by growth would be lost on every one
// of tens of thousands of pages.
void reserveFor(Fragment& out, std::initializer_list<const Fragment*> parts) {
  std::size_t runs = 0, rules = 0;
  for (const Fragment* part : parts) {
    runs += part->glyphRuns.size();
    rules += part->rules.size();
  }
  out.glyphRuns.reserve(runs);
  out.rules.reserve(rules);
}

int flowHeight(const std::deque<FlowItem>& items, std::size_t from) {
  long height = 0;
  for (std::size_t i = from; i < items.size(); ++i) height += items[i].height();
  return static_cast<int>(std::min<long>(height, std::numeric_limits<int>::max()));
}

}  // namespace

PageGeometry pageGeometry(const PageSetup& page) {
  PageGeometry g;
  g.paperWidth = paperSide(page.paperWidth, 12240);
  g.paperHeight = paperSide(page.paperHeight, 15840);
  if (page.landscape && g.paperWidth < g.paperHeight) std::swap(g.paperWidth, g.paperHeight);
  const auto [left, right] = fitMargins(page.marginLeft, page.marginRight, g.paperWidth, kMinColumn);
  const auto [top, bottom] = fitMargins(page.marginTop, page.marginBottom, g.paperHeight, kMinColumn);
  g.left = left;
  g.width = g.paperWidth - left - right;
  g.bodyTop = top;
  g.bodyBottom = g.paperHeight - bottom;
  g.headerTop = std::clamp(page.headerY, 0, g.paperHeight / 2);
  g.footerBottom = g.paperHeight - std::clamp(page.footerY, 0, g.paperHeight / 2);
  return g;
}

namespace {

constexpr int kMaxPasses = 4;

// The page counts a layout ends with; page-number fields of the body show those of the
// layout before.
struct PageCounts {
  int pages = 1;
  std::vector<int> sectionPages;
  bool operator==(const PageCounts&) const = default;
};

struct PageInfo {
  std::size_t section = 0;
  int number = 1;
  int bodyTop = 0;
  int bodyHeight = 0;
  int header = -1;  // stories, as Section::stories counts them
  int footer = -1;
  int headerHeight = 0;  // as the body's height took them
  int footerHeight = 0;
  // The parts of the header and footer laid out for this page as its body's height took
  // them, kept for drawing the page unless they showed page counts that have changed since.
  struct Own {
    std::vector<SharedFragment> parts;  // moved down from the story's top
    bool laid = false;
    bool showedCounts = false;
  };
  Own headerOwn, footerOwn;
};

// Consecutive blocks of a header or footer story: laid out once and shared by every page
// when they show no page number, else laid out for each page.
struct StoryPiece {
  std::size_t begin = 0, end = 0;
  std::shared_ptr<const Fragment> shared;  // null for a piece laid out for each page
  int height = 0;                          // of a shared piece
  // Of a piece laid out for each page: the drawing of each of its lines and rows as last
  // laid out, which the pages that draw it alike share.
  std::vector<std::shared_ptr<const Fragment>> drawn;
};

struct LaidStory {
  std::vector<StoryPiece> pieces;
  int height = 0;  // of a story without fields
  bool hasFields = false;
};

bool hasFields(std::span<const Block> blocks) {
  for (const Block& block : blocks) {
    if (block.paragraph) {
      for (const Run& run : block.paragraph->runs)
        if (run.format.field != FieldKind::None) return true;
    } else if (block.table) {
      for (const Row& row : block.table->rows)
        for (const Cell& cell : row.cells)
          if (hasFields(cell.blocks)) return true;
    }
  }
  return false;
}

bool sameGeometry(const PageGeometry& a, const PageGeometry& b) {
  return a.paperWidth == b.paperWidth && a.paperHeight == b.paperHeight && a.left == b.left &&
         a.width == b.width && a.bodyTop == b.bodyTop && a.bodyBottom == b.bodyBottom;
}

// The columns of a section in a text column `width` twips wide: the widths \colw gives
// when it gives every column one, equal widths otherwise; one column when they would be
// narrower than a usable column.
std::vector<ColumnSlot> columnSlots(const Columns& columns, int width) {
  const auto count = static_cast<std::size_t>(std::max(1, columns.count));
  std::vector<ColumnSlot> slots;
  if (count > 1 && columns.defs.size() >= count &&
      std::all_of(columns.defs.begin(), columns.defs.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const ColumnDef& def) { return def.width >= kMinColumn; })) {
    long x = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const ColumnDef& def = columns.defs[i];
      if (x + def.width > width) break;
      slots.push_back(ColumnSlot{static_cast<int>(x), def.width});
      x += static_cast<long>(def.width) + def.spaceAfter;
    }
    if (slots.size() == count) return slots;
    slots.clear();
  }
  const long space = columns.space;
  const long each =
      count > 1 ? (width - space * static_cast<long>(count - 1)) / static_cast<long>(count) : width;
  if (count == 1 || each < kMinColumn) return {ColumnSlot{0, width}};
  for (std::size_t i = 0; i < count; ++i)
    slots.push_back(
        ColumnSlot{static_cast<int>(static_cast<long>(i) * (each + space)), static_cast<int>(each)});
  return slots;
}

// One layout of the document's sections into pages, with the header and footer each page
// takes: the first page's of a section with \titlepg, the left pages' of a document with
// \facingp on even pages, the section's own otherwise.
class DocumentLayout {
 public:
  DocumentLayout(const Document& doc, LayoutContext& context) : doc_(doc), context_(context) {
    if (doc.sections.empty()) {
      Section only;
      only.page = doc.page;
      only.stories[static_cast<std::size_t>(StoryKind::Header)] = 0;
      only.stories[static_cast<std::size_t>(StoryKind::Footer)] = 1;
      fallback_.push_back(std::move(only));
    }
    const std::vector<Section>& sections = this->sections();
    for (const Section& section : sections) {
      geometry_.push_back(pageGeometry(section.page));
      for (StoryKind kind : {StoryKind::Footer, StoryKind::FooterLeft, StoryKind::FooterFirst})
        footerStories_.insert(section.stories[static_cast<std::size_t>(kind)]);
    }
  }

  const PageCounts& counts() const { return counts_; }
  // Whether the pages show the counts they end with, and their headers and footers are
  // as high as the body's room took them: the layout holds.
  bool holds() const { return holds_; }

  // Lays the document out with `shown` as the page counts its fields show.
  std::vector<DisplayPage> run(const PageCounts& shown) {
    begin(shown);
    while (step()) {
    }
    return end();
  }

  // The same run in steps: begin, then step while it says there is more, then end.
  void begin(const PageCounts& shown) {
    shown_ = &shown;
    holds_ = true;
    infos_.clear();
    current_ = 0;
    started_ = false;
    section_ = 0;
    sectionOpen_ = false;
    context_.resetCountsShown();
    flow_ = Flow();
    flow_.takesNotes = true;
    paginator_ = std::make_unique<Paginator>([this](std::size_t) { return startPage(); });
    flow_.listener = [this](std::deque<FlowItem>& items) { paginator_->place(items); };
  }

  // Lays out one block of the body (or closes a section); false once the body is done.
  bool step() {
    const std::vector<Section>& sections = this->sections();
    if (section_ >= sections.size()) return false;
    const Section& section = sections[section_];
    if (!sectionOpen_) {
      if (section_ > 0) startSection(section_, *paginator_);
      paginator_->setColumns(columnSlots(section.columns, geometry_[section_].width),
                             section.columns.lineBetween);
      flow_.floats.setFrame(bodyFrame(geometry_[section_], *paginator_, flow_));
      blockEnd_ = section_ + 1 < sections.size() ? sections[section_ + 1].firstBlock : doc_.body.size();
      block_ = std::min(section.firstBlock, blockEnd_);
      sectionOpen_ = true;
    }
    if (block_ < blockEnd_) {
      if (doc_.pageFields != FieldKind::None) context_.setPageNumbers(numbers(infos_.back(), *shown_));
      layoutBlock(doc_.body, block_, paginator_->columnWidth(), 0, context_, flow_);
      ++block_;
      return true;
    }
    paginator_->finish(flow_.items);
    sectionOpen_ = false;
    return ++section_ < sections.size();
  }

  // Pages the run has finished so far; the last one may still grow until the run ends.
  std::size_t pagesStarted() const { return paginator_ ? paginator_->pageCount() : 0; }

  // The first page of a run that has started its second (or ended), composed from a
  // copy: the run goes on.
  DisplayPage firstPage() {
    Fragment body = paginator_->page(0);
    return compose(infos_.front(), body);
  }

  std::vector<DisplayPage> end() {
    const std::vector<Section>& sections = this->sections();
    const bool bodyShowedCounts = context_.countsShown();
    std::vector<Fragment> bodies = paginator_->take();
    paginator_.reset();

    counts_.pages = static_cast<int>(bodies.size());
    counts_.sectionPages.assign(sections.size(), 0);
    for (const PageInfo& info : infos_) ++counts_.sectionPages[info.section];
    if (bodyShowedCounts && !(counts_ == *shown_)) holds_ = false;

    std::vector<DisplayPage> pages;
    pages.reserve(bodies.size());
    for (std::size_t p = 0; p < bodies.size() && p < infos_.size(); ++p)
      pages.push_back(compose(infos_[p], bodies[p]));
    return pages;
  }

 private:
  const std::vector<Section>& sections() const { return doc_.sections.empty() ? fallback_ : doc_.sections; }

  LayoutContext::PageNumbers numbers(const PageInfo& info, const PageCounts& counts) {
    const int sectionPages =
        info.section < counts.sectionPages.size() ? counts.sectionPages[info.section] : 1;
    // The page's section: a page that one section starts below another has the first one's.
    const std::vector<Section>& all = doc_.sections.empty() ? fallback_ : doc_.sections;
    return {info.number, counts.pages, sectionPages, all[info.section].numberFormat};
  }

  // The body's place on the paper, for objects placed from the page: a flow y stands as
  // far below the last item placed as the items not yet placed reach.
  PaperFrame bodyFrame(const PageGeometry& g, const Paginator& paginator, const Flow& flow) {
    PaperFrame frame = paperFrame(g);
    frame.columnX = static_cast<float>(g.left);
    frame.paperY = [this, &paginator, &flow](double flowY) {
      double pending = 0;
      for (const FlowItem& item : flow.items) pending += item.height();
      const double placedEnd = flow.height - pending;
      const float top = infos_.empty() ? 0.0f : static_cast<float>(infos_.back().bodyTop);
      return top + static_cast<float>(paginator.y() + (flowY - placedEnd));
    };
    return frame;
  }

  static PaperFrame paperFrame(const PageGeometry& g) {
    PaperFrame frame;
    frame.marginLeft = static_cast<float>(g.left);
    frame.marginRight = static_cast<float>(g.left + g.width);
    frame.marginTop = static_cast<float>(g.bodyTop);
    frame.marginBottom = static_cast<float>(g.bodyBottom);
    frame.paperWidth = static_cast<float>(g.paperWidth);
    frame.paperHeight = static_cast<float>(g.paperHeight);
    return frame;
  }

  // A section's start on a new page, in the next column or below the one before.
  void startSection(std::size_t i, Paginator& paginator) {
    const Section& section = sections()[i];
    SectionBreak start = section.start;
    if (!sameGeometry(geometry_[i], geometry_[i - 1]) &&
        (start == SectionBreak::None || start == SectionBreak::Column))
      start = SectionBreak::Page;
    switch (start) {
      case SectionBreak::None:
        current_ = i;
        started_ = true;
        paginator.continueBelow();
        return;
      case SectionBreak::Column:
        current_ = i;
        started_ = true;
        paginator.breakColumn();
        return;
      case SectionBreak::Even:
      case SectionBreak::Odd: {
        const int next = section.restartNumbers ? section.firstNumber
                                                : infos_.back().number + (paginator.pageUsed() ? 1 : 0);
        if ((next % 2 == 0) == (start == SectionBreak::Even)) break;
        paginator.breakPage();  // a blank page of the section before, then the section's first
        current_ = i;
        started_ = false;
        paginator.breakPage(true);
        return;
      }
      case SectionBreak::Page:
        break;
    }
    current_ = i;
    started_ = false;
    if (paginator.pageUsed()) {
      paginator.breakPage();
    } else {  // a page the section before left empty is this section's first
      infos_.pop_back();
      paginator.reframe();
    }
  }

  // The paginator starts a page: its number, header and footer, and so its body's height.
  int startPage() {
    const Section& section = sections()[current_];
    const PageGeometry& g = geometry_[current_];
    PageInfo info;
    info.section = current_;
    const bool first = !started_;
    started_ = true;
    if (infos_.empty()) {
      info.number = section.firstNumber;
    } else if (first && section.restartNumbers) {
      info.number = section.firstNumber;
    } else {
      info.number = infos_.back().number + 1;
    }
    const bool titlePage = first && section.titlePage;
    const bool left = doc_.facingPages && info.number % 2 == 0;
    const auto story = [&](StoryKind all, StoryKind leftKind, StoryKind firstKind) {
      const StoryKind kind = titlePage ? firstKind : left ? leftKind : all;
      return section.stories[static_cast<std::size_t>(kind)];
    };
    info.header = story(StoryKind::Header, StoryKind::HeaderLeft, StoryKind::HeaderFirst);
    info.footer = story(StoryKind::Footer, StoryKind::FooterLeft, StoryKind::FooterFirst);
    info.headerHeight = height(info.header, g, false, numbers(info, *shown_), info.headerOwn);
    info.footerHeight = height(info.footer, g, true, numbers(info, *shown_), info.footerOwn);
    // A tall header or footer pushes the body, but never below a minimal body height;
    // without one the body keeps its margin.
    int bodyTop = shows(info.header) ? std::max(g.bodyTop, g.headerTop + info.headerHeight) : g.bodyTop;
    int bodyBottom =
        shows(info.footer) ? std::min(g.bodyBottom, g.footerBottom - info.footerHeight) : g.bodyBottom;
    if (bodyBottom - bodyTop < kMinColumn) {
      bodyTop = g.bodyTop;
      bodyBottom = g.bodyBottom;
    }
    info.bodyTop = bodyTop;
    info.bodyHeight = bodyBottom - bodyTop;
    infos_.push_back(std::move(info));
    return bodyBottom - bodyTop;
  }

  // Blocks [begin, end) of a header or footer story showing `shown`, as far as they start
  // within `room` twips of their top. It may be laid out while the body is: what it shows
  // is not the body's.
  Fragment layStory(const std::vector<Block>& blocks, std::size_t begin, std::size_t end, int width,
                    const LayoutContext::PageNumbers& shown, int room, int& height,
                    std::vector<Box>* lines = nullptr) {
    const LayoutContext::PageNumbers saved = context_.pageNumbers();
    const bool countsShown = context_.countsShown();
    context_.setPageNumbers(shown);
    context_.resetCountsShown();
    Flow flow;
    const bool footer = footerStories_.contains(story_);
    int laid = 0;
    const auto layRange = [&](Flow& into) {
      laid = 0;
      for (std::size_t b = begin; b < end && laid < room; ++b) {
        const std::size_t before = into.items.size();
        layoutBlock(blocks, b, width, 0, context_, into, room - laid);
        laid += flowHeight(into.items, before);
      }
    };
    flow.floats.setFrame(storyFrame(blocks, width, footer, 0));
    layRange(flow);
    Flow again;
    Flow* used = &flow;
    if (footer && anchorsAnyObject(blocks)) {
      // Objects placed from the page need to know where the footer starts: its height.
      again.floats.setFrame(storyFrame(blocks, width, true, flowHeight(flow.items, 0)));
      layRange(again);
      used = &again;
    }
    Fragment out;
    if (lines) {
      height = 0;
      for (FlowItem& item : used->items) {
        const int h = item.height();
        lines->push_back(Box{h, item.row ? item.row->takeDrawing() : std::move(item.box.content)});
        height += h;
      }
    } else {
      out = stack(*used, height);
    }
    storyShowedCounts_ = storyShowedCounts_ || context_.countsShown();
    context_.setPageNumbers(saved);
    if (countsShown) {
      context_.noteCountsShown();
    } else {
      context_.resetCountsShown();
    }
    return out;
  }

  // How far down from its top a story can show on the paper: a header taller than the
  // page is laid out no further (it pushes the body off all the same). A footer grows up
  // from its bottom edge, so all of it is laid out.
  static int roomFor(const PageGeometry& g, bool footer) {
    return footer ? std::numeric_limits<int>::max() : g.paperHeight - g.headerTop;
  }

  // Where a header or footer stands on the paper: from the header's top, or up from the
  // footer's bottom by its `height`.
  std::optional<PaperFrame> storyFrame(const std::vector<Block>& blocks, int width, bool footer, int height) {
    if (!anchorsAnyObject(blocks)) return std::nullopt;
    const PageGeometry& g = geometry_[std::min(current_, geometry_.size() - 1)];
    PaperFrame frame = paperFrame(g);
    frame.columnX = static_cast<float>(g.left);
    const auto origin = static_cast<float>(footer ? g.footerBottom - height : g.headerTop);
    frame.paperY = [origin](double flowY) { return origin + static_cast<float>(flowY); };
    (void)width;
    return frame;
  }

  static bool anchorsAnyObject(const std::vector<Block>& blocks) {
    return std::any_of(blocks.begin(), blocks.end(), [](const Block& block) {
      return block.paragraph && anchorsObjects(*block.paragraph);
    });
  }

  // A header or footer story cut into pieces: the blocks without page-number fields are
  // laid out once for every page they go on, the others for each page.
  LaidStory& laid(int story, const PageGeometry& g, bool footer) {
    const int room = roomFor(g, footer);
    const auto key = std::make_tuple(story, g.width, room);
    if (const auto it = stories_.find(key); it != stories_.end()) return it->second;
    story_ = story;
    LaidStory out;
    if (const std::vector<Block>* blocks = doc_.story(story)) {
      const std::span<const Block> all(*blocks);
      const bool numbered = doc_.pageFields != FieldKind::None;
      long height = 0;
      for (std::size_t b = 0; b < all.size();) {
        const bool perPage = numbered && hasFields(all.subspan(b, 1));
        std::size_t end = b + 1;
        while (end < all.size() && (numbered && hasFields(all.subspan(end, 1))) == perPage) ++end;
        StoryPiece piece{b, end, nullptr, 0, {}};
        if (perPage) {
          out.hasFields = true;
        } else if (height < room) {
          piece.shared =
              std::make_shared<const Fragment>(layStory(*blocks, b, end, g.width, {}, room, piece.height));
          height += piece.height;
        } else {  // below all that any page shows
          piece.shared = std::make_shared<const Fragment>();
        }
        out.pieces.push_back(std::move(piece));
        b = end;
      }
      out.height = static_cast<int>(std::min<long>(height, std::numeric_limits<int>::max()));
    }
    return stories_.emplace(key, std::move(out)).first->second;
  }

  bool shows(int story) const {
    const std::vector<Block>* blocks = doc_.story(story);
    return blocks != nullptr && !blocks->empty();
  }

  // A story's pieces on a page showing `shown`, as far as they show: the shared ones as
  // they are, the others laid out for it, each line or row shared with the pages before
  // that drew it alike (into `own`, when given). Returns its height.
  int layPieces(int story, const PageGeometry& g, bool footer, const LayoutContext::PageNumbers& shown,
                std::vector<SharedFragment>* own) {
    LaidStory& cached = laid(story, g, footer);
    story_ = story;
    const int room = roomFor(g, footer);
    long y = 0;
    std::vector<Box> lines;
    for (StoryPiece& piece : cached.pieces) {
      if (y >= room) break;
      int h = piece.height;
      if (piece.shared) {
        if (own && !piece.shared->empty())
          own->push_back(SharedFragment{piece.shared, 0, static_cast<float>(y)});
      } else {
        lines.clear();
        layStory(*doc_.story(story), piece.begin, piece.end, g.width, shown, static_cast<int>(room - y), h,
                 &lines);
        if (piece.drawn.size() < lines.size()) piece.drawn.resize(lines.size());
        long top = y;
        for (std::size_t i = 0; i < lines.size() && own; ++i) {
          std::shared_ptr<const Fragment>& drawn = piece.drawn[i];
          if (!drawn || !(*drawn == lines[i].content))
            drawn = std::make_shared<const Fragment>(std::move(lines[i].content));
          if (!drawn->empty()) own->push_back(SharedFragment{drawn, 0, static_cast<float>(top)});
          top += lines[i].height;
        }
      }
      y += h;
    }
    return static_cast<int>(std::min<long>(y, std::numeric_limits<int>::max()));
  }

  int height(int story, const PageGeometry& g, bool footer, const LayoutContext::PageNumbers& shown,
             PageInfo::Own& own) {
    const LaidStory& cached = laid(story, g, footer);
    if (!cached.hasFields) return cached.height;
    storyShowedCounts_ = false;
    const int h = layPieces(story, g, footer, shown, &own.parts);
    own.laid = true;
    own.showedCounts = storyShowedCounts_;
    return h;
  }

  // A story placed on a page: its number fields show that page's numbers and the
  // counts this layout ends with.
  void place(int story, PageInfo& info, const PageGeometry& g, bool footer, DisplayPage& page) {
    const LaidStory& cached = laid(story, g, footer);
    PageInfo::Own& kept = footer ? info.footerOwn : info.headerOwn;
    std::vector<SharedFragment> parts;
    int h = cached.height;
    if (cached.hasFields && kept.laid && (!kept.showedCounts || counts_ == *shown_)) {
      parts = std::move(kept.parts);
      h = footer ? info.footerHeight : info.headerHeight;
    } else {
      const int laidHeight = layPieces(story, g, footer, numbers(info, counts_), &parts);
      if (cached.hasFields) {
        h = laidHeight;
        if (h != (footer ? info.footerHeight : info.headerHeight)) holds_ = false;
      }
    }
    kept = {};
    const auto top = static_cast<float>(footer ? static_cast<long>(g.footerBottom) - h : g.headerTop);
    for (SharedFragment& part : parts) {
      part.dx = static_cast<float>(g.left);
      part.dy += top;
      page.shared.push_back(std::move(part));
    }
  }

  DisplayPage compose(PageInfo& info, Fragment& body) {
    const PageGeometry& g = geometry_[info.section];
    DisplayPage page;
    page.width = g.paperWidth;
    page.height = g.paperHeight;
    reserveFor(page.content, {&body});
    place(info.header, info, g, false, page);
    page.content.append(std::move(body), static_cast<float>(g.left), static_cast<float>(info.bodyTop));
    place(info.footer, info, g, true, page);
    drawPageBorders(sections()[info.section].borders, g, info.bodyTop, info.bodyTop + info.bodyHeight,
                    page.content);
    return page;
  }

  const Document& doc_;
  LayoutContext& context_;
  std::vector<Section> fallback_;  // the one section of a document that lists none
  std::vector<PageGeometry> geometry_;
  std::map<std::tuple<int, int, int>, LaidStory> stories_;  // by story, width and room
  std::set<int> footerStories_;                             // the stories that are footers somewhere
  int story_ = -1;                                          // the header or footer story being laid out
  std::vector<PageInfo> infos_;
  std::size_t current_ = 0;            // the section being laid out
  bool started_ = false;               // it has a page already
  const PageCounts* shown_ = nullptr;  // by the run
  PageCounts counts_;
  bool holds_ = true;
  // Where a run stands between its steps.
  std::unique_ptr<Paginator> paginator_;
  Flow flow_;
  std::size_t section_ = 0;
  bool sectionOpen_ = false;
  std::size_t block_ = 0;
  std::size_t blockEnd_ = 0;
  bool storyShowedCounts_ = false;  // by the header or footer parts laid out since it was cleared
};

// The counts such fields show are known only once the whole layout is.
bool showsCounts(const Document& doc) {
  return doc.pageFields == FieldKind::NumPages || doc.pageFields == FieldKind::SectionPages;
}

}  // namespace

struct StagedLayout::Run {
  Run(const Document& doc, FontBook& fonts)
      : context(doc, fonts), layout(doc, context), early(!showsCounts(doc)) {
    layout.begin(counts);
  }
  LayoutContext context;
  DocumentLayout layout;
  PageCounts counts;
  bool early;  // the first page is final before the last
};

StagedLayout::StagedLayout(const Document& doc, FontBook& fonts) : run_(std::make_unique<Run>(doc, fonts)) {}

StagedLayout::~StagedLayout() = default;

bool StagedLayout::done() const { return done_; }

bool StagedLayout::step() {
  if (done_) return false;
  if (run_->layout.step()) {
    if (!first_ && run_->early && run_->layout.pagesStarted() > 1) first_ = run_->layout.firstPage();
    return true;
  }
  // The rest as the whole layout does it: later passes where the counts shown changed.
  pages_ = run_->layout.end();
  for (int pass = 1; pass < kMaxPasses && !run_->layout.holds(); ++pass) {
    run_->counts = run_->layout.counts();
    pages_ = run_->layout.run(run_->counts);
  }
  run_.reset();
  done_ = true;
  return false;
}

bool StagedLayout::advanceToPages(std::size_t pages) {
  while (!done_ && (!first_ || run_->layout.pagesStarted() < pages)) step();
  return done_;
}

bool StagedLayout::advanceFor(std::chrono::steady_clock::duration budget) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  while (step() && std::chrono::steady_clock::now() < deadline) {
  }
  return done_;
}

std::vector<DisplayPage> StagedLayout::takePages() { return std::move(pages_); }

std::vector<DisplayPage> layoutDocument(const Document& doc, FontBook& fonts) {
  LayoutContext context(doc, fonts);
  DocumentLayout layout(doc, context);
  PageCounts counts;
  std::vector<DisplayPage> pages = layout.run(counts);
  // Page counts shown are those of the layout before: lay out again while they change
  // what is shown or the height of a header or footer, a few times at most.
  for (int pass = 1; pass < kMaxPasses && !layout.holds(); ++pass) {
    counts = layout.counts();
    pages = layout.run(counts);
  }
  return pages;
}

}  // namespace quillo::engine
