#include "layout/layout.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include "layout/block_layout.h"
#include "layout/footnotes.h"
#include "layout/layout_context.h"
#include "layout/page_borders.h"
#include "layout/page_stories.h"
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
  // The header and footer as laid out for this page as its body's height took them, kept
  // for drawing the page unless they showed page counts that have changed since.
  PageStories::OnPage headerOwn, footerOwn;
};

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
    for (const Section& section : sections) geometry_.push_back(pageGeometry(section.page));
    stories_ = std::make_shared<PageStories>(doc, context.fonts(), sections, geometry_);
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
    paginator_->setNotesBelowText(doc_.footnotesBelowText);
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
      if (stories_->anchorObjects())
        flow_.floats.setPageObjects([this](float y, float height, std::vector<FloatArea::Exclusion>& out) {
          addPageObjects(y, height, out);
        });
      blockEnd_ = section_ + 1 < sections.size() ? sections[section_ + 1].firstBlock : doc_.body.size();
      block_ = std::min(section.firstBlock, blockEnd_);
      sectionOpen_ = true;
    }
    if (block_ < blockEnd_) {
      if (doc_.pageFields != FieldKind::None) context_.setPageNumbers(numbers(infos_.back(), *shown_));
      if (std::binary_search(doc_.endnotesAt.begin(), doc_.endnotesAt.end(), block_)) {
        // the endnotes' separator, kept with their first line
        FlowItem separator;
        separator.box.height = kFootnoteSeparator;
        drawFootnoteSeparator(separator.box.content, 0, paginator_->columnWidth());
        separator.keepWithNext = true;
        flow_.add(std::move(separator));
      }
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
    PaperFrame frame = paperFrameOf(g);
    frame.columnX = static_cast<float>(g.left);
    frame.paperY = [this, &paginator, &flow](double flowY) { return paperYOf(flowY, paginator, flow); };
    return frame;
  }

  float paperYOf(double flowY, const Paginator& paginator, const Flow& flow) const {
    double pending = 0;
    for (const FlowItem& item : flow.items) pending += item.height();
    const double placedEnd = flow.height - pending;
    const float top = infos_.empty() ? 0.0f : static_cast<float>(infos_.back().bodyTop);
    return top + static_cast<float>(paginator.y() + (flowY - placedEnd));
  }

  // The header's and footer's objects about a body line at flow `y`, on the page it lands on
  // as far as known: this page where it fits, else the top of the next, which shows the
  // section's stories for a page after its first.
  void addPageObjects(float y, float height, std::vector<FloatArea::Exclusion>& out) {
    if (infos_.empty() || !paginator_) return;
    const PageInfo& info = infos_.back();
    const Section& section = sections()[info.section];
    const PageGeometry& g = geometry_[info.section];
    const float bottom = static_cast<float>(info.bodyTop + info.bodyHeight);
    float land = paperYOf(y, *paginator_, flow_);
    int header = info.header, footer = info.footer;
    if (land + height > bottom) {
      land = static_cast<float>(info.bodyTop) + std::clamp(land - bottom, 0.0f, bottom);
      const bool left = doc_.facingPages && (info.number + 1) % 2 == 0;
      header = section.stories[static_cast<std::size_t>(left ? StoryKind::HeaderLeft : StoryKind::Header)];
      footer = section.stories[static_cast<std::size_t>(left ? StoryKind::FooterLeft : StoryKind::Footer)];
    }
    const auto dx = static_cast<float>(g.left + paginator_->columnX());
    for (const bool isFooter : {false, true}) {
      const int story = isFooter ? footer : header;
      if (!shows(story)) continue;
      for (FloatArea::Exclusion e : stories_->wrapObjects(story, info.section, isFooter)) {
        e.left -= dx;
        e.right -= dx;
        e.top = y + (e.top - land);
        e.bottom = y + (e.bottom - land);
        out.push_back(e);
      }
    }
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
    info.headerHeight =
        stories_->height(info.header, current_, false, numbers(info, *shown_), info.headerOwn);
    info.footerHeight = stories_->height(info.footer, current_, true, numbers(info, *shown_), info.footerOwn);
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

  bool shows(int story) const {
    const std::vector<Block>* blocks = doc_.story(story);
    return blocks != nullptr && !blocks->empty();
  }

  // A story placed on a page: its number fields show that page's numbers and the
  // counts this layout ends with.
  void place(int story, PageInfo& info, const PageGeometry& g, bool footer, DisplayPage& page) {
    PageStories::OnPage& kept = footer ? info.footerOwn : info.headerOwn;
    const int tookHeight = footer ? info.footerHeight : info.headerHeight;
    const bool fields = stories_->hasFields(story, info.section, footer);
    int h = tookHeight;
    if (!fields || !kept.laid || (kept.showedCounts && !(counts_ == *shown_))) {
      h = stories_->lay(story, info.section, footer, numbers(info, counts_), kept);
      if (fields && h != tookHeight) holds_ = false;
    }
    const auto top = static_cast<float>(footer ? static_cast<long>(g.footerBottom) - h : g.headerTop);
    if (kept.late) {
      const LayoutContext::PageNumbers shown = numbers(info, counts_);
      page.late.push_back(LateStory{story, static_cast<uint32_t>(info.section), shown.page, shown.pages,
                                    shown.sectionPages, top, static_cast<uint32_t>(page.shared.size()),
                                    footer});
      page.stories = stories_;
    }
    for (SharedFragment& part : kept.parts) {
      part.dx = static_cast<float>(g.left);
      part.dy += top;
      page.shared.push_back(std::move(part));
    }
    kept = {};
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
  std::shared_ptr<PageStories> stories_;  // the headers and footers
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
