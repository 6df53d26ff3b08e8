#include "layout/paginator.h"

#include <algorithm>

namespace quillo::engine {

Paginator::Paginator(int height) : height_(std::max(1, height)) { pages_.emplace_back(); }

void Paginator::place(std::deque<FlowItem>& items) { placeItems(items, false); }

void Paginator::finish(std::deque<FlowItem>& items) { placeItems(items, true); }

std::vector<Fragment> Paginator::take() {
  trimPage();
  return std::move(pages_);
}

void Paginator::placeItems(std::deque<FlowItem>& items, bool complete) {
  while (!items.empty()) {
    FlowItem& item = items.front();
    const bool opensChain = !previousKeeps_ && item.keepWithNext;
    const Chain chain = opensChain ? followChain(items, complete) : Chain::Closed;
    if (chain == Chain::Open) return;  // its end is still to come
    if (item.breakBefore && !pageEmpty_) newPage();
    // A chain that fits on an empty page but not in the rest of this one moves on.
    if (opensChain && chain == Chain::Closed && chainHeight_ > remaining() && !pageEmpty_) newPage();
    if (item.row) {
      placeRow(*item.row, item.heading.get());
    } else {
      placeBox(item.box);
    }
    previousKeeps_ = item.keepWithNext;
    chainSeen_ = 0;
    chainHeight_ = 0;
    items.pop_front();
  }
}

Paginator::Chain Paginator::followChain(const std::deque<FlowItem>& items, bool complete) {
  for (; chainSeen_ < items.size(); ++chainSeen_) {
    const FlowItem& item = items[chainSeen_];
    if (chainSeen_ > 0 && item.breakBefore) return Chain::Closed;  // a forced break ends it
    chainHeight_ += item.height();
    if (chainHeight_ > height_) return Chain::TallerThanAPage;  // cannot be kept together anyway
    if (!item.keepWithNext) {
      ++chainSeen_;
      return Chain::Closed;
    }
  }
  return complete ? Chain::Closed : Chain::Open;  // a chain may run to the end of the flow
}

void Paginator::trimPage() {
  // A page's items grow by doubling; the pages are many and kept to the end of the layout.
  pages_.back().glyphRuns.shrink_to_fit();
  pages_.back().rules.shrink_to_fit();
}

void Paginator::newPage() {
  trimPage();
  pages_.emplace_back();
  y_ = 0;
  pageEmpty_ = true;
  headingPlaced_ = false;
}

void Paginator::put(Fragment&& content, int h) {
  pages_.back().append(std::move(content), 0, static_cast<float>(y_));
  y_ += h;
  pageEmpty_ = false;
}

void Paginator::placeBox(Box& box) {
  if (box.height > remaining() && !pageEmpty_) newPage();
  put(std::move(box.content), box.height);
}

void Paginator::putHeading(const Box* heading) {
  // A heading taller than half a page would leave too little room for the rows.
  if (heading == nullptr || !pageEmpty_ || headingPlaced_ || heading->height > height_ / 2) return;
  Fragment copy = heading->content;
  put(std::move(copy), heading->height);
  pageEmpty_ = true;  // the rows below it still decide as on an empty page
  headingPlaced_ = true;
}

void Paginator::placeRow(RowLayout& row, const Box* heading) {
  while (true) {
    putHeading(heading);
    const int h = row.height();
    if (h <= remaining()) break;
    const bool fitsOnEmptyPage = h <= height_;
    if (row.keep && fitsOnEmptyPage) {
      if (pageEmpty_) break;
      newPage();
      continue;
    }
    RowLayout head;
    if (!row.takeTop(remaining(), head, pageEmpty_)) {
      if (pageEmpty_) break;  // nothing to move (an empty row taller than a page)
      newPage();
      continue;
    }
    const int headHeight = head.height();
    put(head.takeDrawing(), headHeight);
    newPage();
  }
  putHeading(heading);
  const int rowHeight = row.height();
  put(row.takeDrawing(), rowHeight);
}

}  // namespace quillo::engine
