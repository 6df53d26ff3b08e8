#include "layout/page_stories.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "layout/block_layout.h"

namespace quillo::engine {
namespace {

// The drawing a page may keep of its own for a story, about a row of a table or two lines
// of text; a page that would keep more keeps a LateStory and has it laid out when drawn.
constexpr std::size_t kOwnBytes = 4096;
// Late stories laid out and kept for drawing again: a few pages' headers and footers, as
// a window shows them.
constexpr std::size_t kDrawnKept = 8;

bool hasFieldsIn(std::span<const Block> blocks) {
  for (const Block& block : blocks) {
    if (block.paragraph) {
      for (const Run& run : block.paragraph->runs)
        if (run.format.field != FieldKind::None) return true;
    } else if (block.table) {
      for (const Row& row : block.table->rows)
        for (const Cell& cell : row.cells)
          if (hasFieldsIn(cell.blocks)) return true;
    }
  }
  return false;
}

bool anchorsAnyObject(const std::vector<Block>& blocks) {
  return std::any_of(blocks.begin(), blocks.end(),
                     [](const Block& block) { return block.paragraph && anchorsObjects(*block.paragraph); });
}

// How far down from its top a story can show on the paper: a header taller than the
// page is laid out no further (it pushes the body off all the same). A footer grows up
// from its bottom edge, so all of it is laid out.
int roomFor(const PageGeometry& g, bool footer) {
  return footer ? std::numeric_limits<int>::max() : g.paperHeight - g.headerTop;
}

int flowHeight(const std::deque<FlowItem>& items, std::size_t from) {
  long height = 0;
  for (std::size_t i = from; i < items.size(); ++i) height += items[i].height();
  return static_cast<int>(std::min<long>(height, std::numeric_limits<int>::max()));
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

// About the memory a drawing holds.
std::size_t bytesOf(const Fragment& fragment) {
  std::size_t bytes = sizeof(Fragment);
  for (const GlyphRunItem& run : fragment.glyphRuns)
    bytes += sizeof(GlyphRunItem) + run.glyphs.size() * (sizeof(uint16_t) + sizeof(float));
  bytes += fragment.rules.size() * sizeof(RuleItem) + fragment.fills.size() * sizeof(FillItem) +
           fragment.images.size() * sizeof(ImageItem);
  for (const LinkItem& link : fragment.links) bytes += sizeof(LinkItem) + link.target.size();
  return bytes;
}

}  // namespace

PaperFrame paperFrameOf(const PageGeometry& g) {
  PaperFrame frame;
  frame.marginLeft = static_cast<float>(g.left);
  frame.marginRight = static_cast<float>(g.left + g.width);
  frame.marginTop = static_cast<float>(g.bodyTop);
  frame.marginBottom = static_cast<float>(g.bodyBottom);
  frame.paperWidth = static_cast<float>(g.paperWidth);
  frame.paperHeight = static_cast<float>(g.paperHeight);
  return frame;
}

PageStories::PageStories(const Document& doc, FontBook& fonts, const std::vector<Section>& sections,
                         std::vector<PageGeometry> geometry)
    : doc_(doc), context_(doc, fonts), geometry_(std::move(geometry)) {
  std::set<int> stories;
  for (const Section& section : sections) {
    formats_.push_back(section.numberFormat);
    for (StoryKind kind : {StoryKind::Footer, StoryKind::FooterLeft, StoryKind::FooterFirst})
      footerStories_.insert(section.stories[static_cast<std::size_t>(kind)]);
    stories.insert(section.stories.begin(), section.stories.end());
  }
  for (const int story : stories)  // each once: sections share their stories
    if (const std::vector<Block>* blocks = doc_.story(story))
      anchorObjects_ = anchorObjects_ || anchorsAnyObject(*blocks);
}

// Where a header or footer stands on the paper: from the header's top, or up from the
// footer's bottom by its `height`.
std::optional<PaperFrame> PageStories::storyFrame(const std::vector<Block>& blocks, std::size_t section,
                                                  bool footer, int height) const {
  if (!anchorsAnyObject(blocks)) return std::nullopt;
  const PageGeometry& g = geometry_[section];
  PaperFrame frame = paperFrameOf(g);
  frame.columnX = static_cast<float>(g.left);
  const auto origin = static_cast<float>(footer ? g.footerBottom - height : g.headerTop);
  frame.paperY = [origin](double flowY) { return origin + static_cast<float>(flowY); };
  return frame;
}

// Blocks [begin, end) of a story showing `shown`, as far as they start within `room` twips
// of their top: stacked into one drawing, or line by line into `lines` when given.
Fragment PageStories::layBlocks(int story, std::size_t section, std::size_t begin, std::size_t end,
                                const PageNumbers& shown, int room, int& height, std::vector<Box>* lines,
                                std::vector<FloatArea::Exclusion>* objects) {
  const std::vector<Block>& blocks = *doc_.story(story);
  const PageGeometry& g = geometry_[section];
  context_.setPageNumbers(shown);
  const bool footer = footerStories_.contains(story);
  int laid = 0;
  const auto layRange = [&](Flow& into) {
    laid = 0;
    for (std::size_t b = begin; b < end && laid < room; ++b) {
      const std::size_t before = into.items.size();
      layoutBlock(blocks, b, g.width, 0, context_, into, room - laid);
      laid += flowHeight(into.items, before);
    }
  };
  Flow flow;
  flow.floats.setFrame(storyFrame(blocks, section, footer, 0));
  layRange(flow);
  Flow again;
  Flow* used = &flow;
  if (footer && anchorsAnyObject(blocks)) {
    // Objects placed from the page need to know where the footer starts: its height.
    again.floats.setFrame(storyFrame(blocks, section, true, flowHeight(flow.items, 0)));
    layRange(again);
    used = &again;
  }
  if (objects) *objects = used->floats.exclusions();
  if (!lines) return stack(*used, height);
  height = 0;
  for (FlowItem& item : used->items) {
    const int h = item.height();
    lines->push_back(Box{h, item.row ? item.row->takeDrawing() : std::move(item.box.content)});
    height += h;
  }
  return {};
}

const std::vector<FloatArea::Exclusion>& PageStories::wrapObjects(int story, std::size_t section,
                                                                  bool footer) {
  const auto key = std::make_tuple(story, section, footer);
  if (const auto it = wrapObjects_.find(key); it != wrapObjects_.end()) return it->second;
  std::vector<FloatArea::Exclusion>& out = wrapObjects_[key];
  const std::vector<Block>* blocks = doc_.story(story);
  if (!blocks || !anchorsAnyObject(*blocks)) return out;
  const PageGeometry& g = geometry_[section];
  int height = 0;
  std::vector<Box> lines;  // what the layout leaves behind is its objects, not its drawing
  layBlocks(story, section, 0, blocks->size(), {}, roomFor(g, footer), height, &lines, &out);
  const auto dy = static_cast<float>(footer ? g.footerBottom - height : g.headerTop);
  for (FloatArea::Exclusion& e : out) {
    e.left += static_cast<float>(g.left);
    e.right += static_cast<float>(g.left);
    e.top += dy;
    e.bottom += dy;
  }
  return out;
}

PageStories::Laid& PageStories::laid(int story, std::size_t section, bool footer) {
  const PageGeometry& g = geometry_[section];
  const int room = roomFor(g, footer);
  const auto key = std::make_tuple(story, g.width, room);
  if (const auto it = stories_.find(key); it != stories_.end()) return it->second;
  Laid out;
  if (const std::vector<Block>* blocks = doc_.story(story)) {
    const std::span<const Block> all(*blocks);
    const bool numbered = doc_.pageFields != FieldKind::None;
    long height = 0;
    for (std::size_t b = 0; b < all.size();) {
      const bool perPage = numbered && hasFieldsIn(all.subspan(b, 1));
      std::size_t end = b + 1;
      while (end < all.size() && (numbered && hasFieldsIn(all.subspan(end, 1))) == perPage) ++end;
      Piece piece{b, end, nullptr, 0, {}};
      if (perPage) {
        out.hasFields = true;
      } else if (height < room) {
        piece.shared =
            std::make_shared<const Fragment>(layBlocks(story, section, b, end, {}, room, piece.height));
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

bool PageStories::hasFields(int story, std::size_t section, bool footer) {
  return laid(story, section, footer).hasFields;
}

// The story's pieces on a page showing `shown`, as far as they show: the shared ones as
// they are, the others laid out for it. Kept for the page (not `forDrawing`), each line or
// row is shared with the pages before that drew it alike, and a page that would keep more
// than kOwnBytes of its own keeps none: it is late.
int PageStories::layPieces(int story, std::size_t section, bool footer, const PageNumbers& shown, OnPage& out,
                           bool forDrawing) {
  Laid& cached = laid(story, section, footer);
  const int room = roomFor(geometry_[section], footer);
  context_.resetCountsShown();
  struct Slot {
    std::shared_ptr<const Fragment> shared;  // of a shared piece
    Piece* piece = nullptr;                  // else the line `index` of this one
    std::size_t index = 0;
    Fragment own;
    long top = 0;
    int height = 0;
  };
  std::vector<Slot> slots;
  long y = 0;
  std::vector<Box> lines;
  for (Piece& piece : cached.pieces) {
    if (y >= room) break;
    int h = piece.height;
    if (piece.shared) {
      slots.push_back(Slot{piece.shared, nullptr, 0, {}, y, h});
    } else {
      lines.clear();
      layBlocks(story, section, piece.begin, piece.end, shown, static_cast<int>(room - y), h, &lines);
      long top = y;
      // Lines that would start below the paper (of one long paragraph) show on no page.
      for (std::size_t i = 0; i < lines.size() && top < room; ++i) {
        slots.push_back(Slot{nullptr, &piece, i, std::move(lines[i].content), top, lines[i].height});
        top += lines[i].height;
      }
    }
    y += h;
  }
  if (footer) {
    // A footer grows up from its bottom edge: what would end above the paper shows on no page.
    const long above = y - geometry_[section].footerBottom;
    std::erase_if(slots, [above](const Slot& slot) { return slot.top + slot.height <= above; });
  }
  out.laid = true;
  out.showedCounts = context_.countsShown();
  const auto keptAlike = [](const Slot& slot) {
    return slot.index < slot.piece->drawn.size() && slot.piece->drawn[slot.index] &&
           *slot.piece->drawn[slot.index] == slot.own;
  };
  if (!forDrawing) {
    std::size_t own = 0;
    for (const Slot& slot : slots)
      if (slot.piece && !keptAlike(slot)) own += bytesOf(slot.own);
    out.late = own > kOwnBytes;
  }
  // A late page's lines are kept all the same, though by no page: the next page that draws
  // them alike shares them.
  for (Slot& slot : slots) {
    std::shared_ptr<const Fragment> part = std::move(slot.shared);
    if (slot.piece && forDrawing) {
      part = std::make_shared<const Fragment>(std::move(slot.own));
    } else if (slot.piece) {
      if (slot.piece->drawn.size() <= slot.index) slot.piece->drawn.resize(slot.index + 1);
      std::shared_ptr<const Fragment>& drawn = slot.piece->drawn[slot.index];
      if (!keptAlike(slot)) drawn = std::make_shared<const Fragment>(std::move(slot.own));
      part = drawn;
    }
    if (!out.late && !part->empty())
      out.parts.push_back(SharedFragment{std::move(part), 0, static_cast<float>(slot.top)});
  }
  return static_cast<int>(std::min<long>(y, std::numeric_limits<int>::max()));
}

int PageStories::height(int story, std::size_t section, bool footer, const PageNumbers& shown,
                        OnPage& onPage) {
  const Laid& cached = laid(story, section, footer);
  if (!cached.hasFields) return cached.height;
  return lay(story, section, footer, shown, onPage);
}

int PageStories::lay(int story, std::size_t section, bool footer, const PageNumbers& shown, OnPage& onPage) {
  onPage = {};
  return layPieces(story, section, footer, shown, onPage, false);
}

PageStories::PageNumbers PageStories::numbers(const LateStory& story) const {
  return {story.page, story.pages, story.sectionPages, formats_[story.section]};
}

std::shared_ptr<const std::vector<SharedFragment>> PageStories::parts(const LateStory& story) {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = drawnLast_.begin(); it != drawnLast_.end(); ++it) {
    if (!it->first.sameDrawing(story)) continue;
    drawnLast_.splice(drawnLast_.begin(), drawnLast_, it);
    return it->second;
  }
  OnPage laidOut;
  layPieces(story.story, story.section, story.footer, numbers(story), laidOut, true);
  const auto left = static_cast<float>(geometry_[story.section].left);
  for (SharedFragment& part : laidOut.parts) {
    part.dx = left;
    part.dy += story.top;
  }
  auto placed = std::make_shared<const std::vector<SharedFragment>>(std::move(laidOut.parts));
  drawnLast_.emplace_front(story, placed);
  if (drawnLast_.size() > kDrawnKept) drawnLast_.pop_back();
  return placed;
}

}  // namespace quillo::engine
