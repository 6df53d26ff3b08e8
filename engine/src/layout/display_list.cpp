#include "layout/display_list.h"

#include <algorithm>

namespace quillo::engine {
namespace {

// Room for `more` items: a row or a page collects its items over many appends, and
// reserving just the size needed would copy all of them on each one.
template <typename T>
void reserveMore(std::vector<T>& items, std::size_t more) {
  if (items.capacity() - items.size() < more)
    items.reserve(std::max(items.size() + more, 2 * items.capacity()));
}

// Items placed by a top left corner (x, y).
template <typename T>
void moveBoxes(std::vector<T>& into, std::vector<T>& from, float dx, float dy) {
  if (from.empty()) return;
  reserveMore(into, from.size());
  for (T& item : from) {
    item.x += dx;
    item.y += dy;
    into.push_back(std::move(item));
  }
}

}  // namespace

// A copy costs the same as moving item by item out of a copy, so one body serves both; the
// copy's front layer is its own, as the items moved out of it must be.
void Fragment::append(const Fragment& other, float dx, float dy) {
  Fragment copy(other);
  if (copy.front) copy.front = std::make_shared<Fragment>(*copy.front);
  append(std::move(copy), dx, dy);
}

Fragment& Fragment::frontLayer() {
  if (!front) front = std::make_shared<Fragment>();
  return *front;
}

bool Fragment::operator==(const Fragment& other) const {
  const bool frontEmpty = !front || front->empty(), otherFrontEmpty = !other.front || other.front->empty();
  return glyphRuns == other.glyphRuns && rules == other.rules && fills == other.fills &&
         images == other.images && links == other.links && frontEmpty == otherFrontEmpty &&
         (frontEmpty || *front == *other.front);
}

void Fragment::append(Fragment&& other, float dx, float dy) {
  reserveMore(glyphRuns, other.glyphRuns.size());
  for (GlyphRunItem& run : other.glyphRuns) {
    run.y += dy;
    if (run.clipped()) {
      run.clipTop += dy;
      run.clipBottom += dy;
    }
    if (dx != 0)
      for (float& x : run.xs) x += dx;
    glyphRuns.push_back(std::move(run));
  }
  reserveMore(rules, other.rules.size());
  for (const RuleItem& rule : other.rules)
    rules.push_back(
        RuleItem{rule.x1 + dx, rule.y1 + dy, rule.x2 + dx, rule.y2 + dy, rule.width, rule.color, rule.style});
  moveBoxes(fills, other.fills, dx, dy);
  moveBoxes(images, other.images, dx, dy);
  moveBoxes(links, other.links, dx, dy);
  // Given back, not just cleared (as "= {}" would): the items now live here.
  std::vector<GlyphRunItem>().swap(other.glyphRuns);
  std::vector<RuleItem>().swap(other.rules);
  std::vector<FillItem>().swap(other.fills);
  std::vector<ImageItem>().swap(other.images);
  std::vector<LinkItem>().swap(other.links);
  if (other.front && !other.front->empty()) frontLayer().append(std::move(*other.front), dx, dy);
  other.front.reset();
}

}  // namespace quillo::engine
