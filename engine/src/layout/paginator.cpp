#include "layout/paginator.h"

#include <algorithm>

#include "layout/footnotes.h"

namespace quillo::engine {

Paginator::Paginator(int height) : height_(std::max(1, height)) { pages_.emplace_back(); }

Paginator::Paginator(std::function<int(std::size_t page)> frame) : height_(1), frame_(std::move(frame)) {
  pages_.emplace_back();
  height_ = std::max(1, frame_(0));
}

void Paginator::breakPage(bool blank) {
  if (pageUsed_ || blank) newPage();
}

void Paginator::reframe() {
  if (frame_ && !pageUsed_) height_ = std::max(1, frame_(pages_.size() - 1));
}

void Paginator::breakColumn() {
  if (column_ + 1 < columns_.size()) {
    advance();
  } else {
    breakPage();
  }
}

void Paginator::continueBelow() {
  closeRegion(true);
  regionTop_ = regionBottom_;
  y_ = regionTop_;
  column_ = 0;
  pageEmpty_ = !pageUsed_;
}

void Paginator::setColumns(std::vector<ColumnSlot> columns, bool lineBetween) {
  if (columns.empty()) return;
  columns_ = std::move(columns);
  column_ = std::min(column_, columns_.size() - 1);
  lineBetween_ = lineBetween && columns_.size() > 1;
}

void Paginator::advance() {
  if (column_ + 1 >= columns_.size()) {
    newPage();
    return;
  }
  ++column_;
  y_ = regionTop_;
  pageEmpty_ = true;
}

void Paginator::closeRegion(bool balance) {
  if (!held_.empty()) {
    if (balance) balanceHeld();
    for (Held& held : held_)
      pages_.back().append(std::move(held.content), static_cast<float>(held.x), static_cast<float>(held.y));
    held_.clear();
  }
  drawColumnLines();
}

// The shortest column length into which the items, in order, fill the columns; the items
// stay where they are when even the page's room does not take them so.
void Paginator::balanceHeld() {
  const long columns = static_cast<long>(columns_.size());
  long total = 0, target = 0;
  for (const Held& held : held_) {
    total += held.height;
    target = std::max<long>(target, held.height);
  }
  target = std::max(target, (total + columns - 1) / columns);
  const long room = height_ - regionTop_;
  while (target <= room) {
    long column = 0, used = 0, longest = 0, short_ = room + 1;
    for (const Held& held : held_) {
      if (used > 0 && used + held.height > target) {
        short_ = std::min(short_, used + held.height - target);
        ++column;
        used = 0;
      }
      used += held.height;
      longest = std::max(longest, used);
    }
    if (column < columns) {
      column = 0;
      used = 0;
      for (Held& held : held_) {
        if (used > 0 && used + held.height > target) {
          ++column;
          used = 0;
        }
        held.x = columns_[static_cast<std::size_t>(column)].x;
        held.y = regionTop_ + static_cast<int>(used);
        used += held.height;
      }
      regionBottom_ = regionTop_ + static_cast<int>(longest);
      return;
    }
    target += short_;
  }
}

// A rule in the middle of each gap between columns, as long as the longest column.
void Paginator::drawColumnLines() {
  if (!lineBetween_ || regionBottom_ <= regionTop_) return;
  for (std::size_t i = 0; i + 1 < columns_.size(); ++i) {
    const auto x = static_cast<float>(columns_[i].x + columns_[i].width + columns_[i + 1].x) / 2;
    pages_.back().rules.push_back(
        {x, static_cast<float>(regionTop_), x, static_cast<float>(regionBottom_), 10.0f});
  }
}

void Paginator::place(std::deque<FlowItem>& items) { placeItems(items, false); }

void Paginator::finish(std::deque<FlowItem>& items) { placeItems(items, true); }

int Paginator::notesRoom() const { return notesHeight_ > 0 ? notesHeight_ + kFootnoteSeparator : 0; }

void Paginator::addNotes(const NoteLines& notes) {
  for (const Box& line : notes.lines) {
    const bool fits = carried_.empty() && (notesHeight_ == 0 || y_ + notesRoom() + line.height <= height_);
    if (fits) {
      addNoteLine(line.content, line.height);
    } else {
      carried_.push_back(line);
    }
  }
}

void Paginator::addNoteLine(Fragment content, int height) {
  notes_.append(std::move(content), 0, static_cast<float>(notesHeight_));
  notesHeight_ += height;
}

void Paginator::carryNotes() {
  continuedNotes_ = !carried_.empty();
  while (!carried_.empty() && (notesHeight_ == 0 || notesRoom() + carried_.front().height <= height_)) {
    addNoteLine(std::move(carried_.front().content), carried_.front().height);
    carried_.pop_front();
  }
}

// The footnotes at the foot of the page's body, under the separator.
void Paginator::putNotes() {
  if (notesHeight_ == 0) return;
  const int foot = std::max(0, height_ - notesHeight_);
  const int top = notesBelowText_ ? std::min(foot, regionBottom_ + kFootnoteSeparator) : foot;
  const ColumnSlot& last = columns_.back();
  drawFootnoteSeparator(pages_.back(), static_cast<float>(top - kFootnoteSeparator), last.x + last.width,
                        continuedNotes_);
  pages_.back().append(std::move(notes_), 0, static_cast<float>(top));
  notes_ = Fragment{};
  notesHeight_ = 0;
}

std::vector<Fragment> Paginator::take() {
  putNotes();
  while (!carried_.empty()) {  // notes longer than the pages their text fills
    newPage();
    putNotes();
  }
  closeRegion(false);
  trimPage();
  return std::move(pages_);
}

void Paginator::placeItems(std::deque<FlowItem>& items, bool complete) {
  while (!items.empty()) {
    FlowItem& item = items.front();
    const bool opensChain = !previousKeeps_ && item.keepWithNext;
    const Chain chain = opensChain ? followChain(items, complete) : Chain::Closed;
    if (chain == Chain::Open) return;  // its end is still to come
    if (item.breakBefore && item.columnBreak) {
      if (!pageEmpty_) advance();
    } else if (item.breakBefore && pageUsed_) {
      newPage();
    }
    // A chain that fits on an empty page but not in the rest of this one moves on.
    if (opensChain && chain == Chain::Closed && chainHeight_ > remaining() && mayMoveOn()) advance();
    if (item.notes && !item.row && !item.notes->lines.empty()) {
      // A line goes where its footnotes fit with it, or at least their first line (the rest
      // continued on the next page), or moves on with them.
      const int separator = notesHeight_ == 0 ? kFootnoteSeparator : 0;
      const int all = item.notes->height + separator, first = item.notes->lines.front().height + separator;
      if (item.box.height + all > remaining() && item.box.height + first > remaining() && mayMoveOn())
        advance();
    }
    if (item.row) {
      placeRow(*item.row, item.heading.get());
    } else {
      placeBox(item.box);
    }
    if (item.notes) addNotes(*item.notes);  // a row's under the part of it the page ends with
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
  putNotes();
  closeRegion(false);
  trimPage();
  pages_.emplace_back();
  if (frame_) height_ = std::max(1, frame_(pages_.size() - 1));
  y_ = 0;
  regionTop_ = 0;
  regionBottom_ = 0;
  column_ = 0;
  pageEmpty_ = true;
  headingPlaced_ = false;
  pageUsed_ = false;
  carryNotes();
}

void Paginator::put(Fragment&& content, int h) {
  if (columns_.size() > 1) {
    held_.push_back(Held{std::move(content), columns_[column_].x, y_, h});
  } else {
    pages_.back().append(std::move(content), static_cast<float>(columns_[column_].x), static_cast<float>(y_));
  }
  y_ += h;
  regionBottom_ = std::max(regionBottom_, y_);
  pageEmpty_ = false;
  pageUsed_ = true;
}

void Paginator::placeBox(Box& box) {
  if (box.height > remaining() && mayMoveOn()) advance();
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
    const int available = remaining() - row.below;
    if (h <= available) break;
    const bool fitsOnEmptyPage = h <= height_;
    if (row.keep && fitsOnEmptyPage) {
      if (!mayMoveOn()) break;
      advance();
      continue;
    }
    RowLayout head;
    if (!row.takeTop(available, head, !mayMoveOn())) {
      if (!mayMoveOn()) break;  // nothing to move (an empty row taller than a page)
      advance();
      continue;
    }
    const int headHeight = head.height();
    put(head.takeDrawing(), headHeight);
    advance();
  }
  putHeading(heading);
  const int rowHeight = row.height();
  put(row.takeDrawing(), rowHeight);
}

}  // namespace quillo::engine
