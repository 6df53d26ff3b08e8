// Cutting the body flow into pages.
#pragma once

#include <deque>
#include <vector>

#include "layout/flow.h"

namespace quillo::engine {

// Places a flow into pages of `height` twips, one fragment per page with y measured from
// the top of the body area. Rules: a forced break starts a new page; a chain of items
// kept together (\keep, \keepn) moves to the next page when it does not fit but would fit
// on an empty page; a row splits between lines unless kept; an item taller than a page
// is placed on a page of its own; a table's heading rows are repeated above the rows
// that open a page. Every page takes at least one item, so the number of
// pages is bounded by the flow.
//
// Items may be handed over while the flow is still being laid out: place() takes off
// the front every item whose place is decided and leaves the first one that opens a
// keep chain not yet seen to its end; finish() places the rest.
class Paginator {
 public:
  explicit Paginator(int height);

  void place(std::deque<FlowItem>& items);
  void finish(std::deque<FlowItem>& items);
  std::vector<Fragment> take();

 private:
  enum class Chain { Open, TallerThanAPage, Closed };
  // Follows the keep chain that the front item opens, on from where it stopped last.
  Chain followChain(const std::deque<FlowItem>& items, bool complete);
  void placeItems(std::deque<FlowItem>& items, bool complete);
  int remaining() const { return height_ - y_; }
  void trimPage();
  void newPage();
  void put(Fragment&& content, int h);
  void placeBox(Box& box);
  // A row; `heading`, when set, goes above it first if the row opens a page.
  void placeRow(RowLayout& row, const Box* heading);
  void putHeading(const Box* heading);

  int height_;
  int y_ = 0;
  bool pageEmpty_ = true;
  bool headingPlaced_ = false;  // a repeated heading is all this page holds so far
  bool previousKeeps_ = false;  // the last item placed is kept with the next one
  // How far the front item's keep chain has been followed, and its height so far.
  std::size_t chainSeen_ = 0;
  long chainHeight_ = 0;
  std::vector<Fragment> pages_;
};

}  // namespace quillo::engine
