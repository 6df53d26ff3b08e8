// Cutting the body flow into pages.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "layout/flow.h"

namespace quillo::engine {

// A column of the body: its left edge from the text column's and its width.
struct ColumnSlot {
  int x = 0;
  int width = 0;
};

// Places a flow into pages of `height` twips, or as high as a frame says for each page,
// one fragment per page with y measured from the top of the body area; the columns of
// a page are filled one after the other. Rules: a forced break starts a new page (a
// column break the next column); a chain of items kept together (\keep, \keepn) moves
// on when it does not fit but would fit on an empty page; a row splits between lines
// unless kept; an item taller than a page is placed in a column of its own. Every
// column takes at least one item, so the number of pages is bounded by the flow (and
// the section starts); a table's heading rows are repeated above the rows that open a page.
//
// Items may be handed over while the flow is still being laid out: place() takes off
// the front every item whose place is decided and leaves the first one that opens a
// keep chain not yet seen to its end; finish() places the rest.
class Paginator {
 public:
  explicit Paginator(int height);
  // Pages whose body height `frame` gives as each page starts, in order (page 0 at once).
  explicit Paginator(std::function<int(std::size_t page)> frame);

  void place(std::deque<FlowItem>& items);
  void finish(std::deque<FlowItem>& items);
  std::vector<Fragment> take();

  // Section starts, once the items before them are finished: on a new page unless the
  // page is still empty (or always, `blank`), in the next column, or below what the
  // page holds so far, in new columns; columns above that are first made about equally
  // long.
  void breakPage(bool blank = false);
  void breakColumn();
  void continueBelow();
  // The columns from the current one on; a single one spanning the text column unless set.
  void setColumns(std::vector<ColumnSlot> columns, bool lineBetween);
  // Footnotes right under the page's last line (\ftntj) instead of at its foot.
  void setNotesBelowText(bool below) { notesBelowText_ = below; }
  // Asks the frame again for the current page, which must still be empty.
  void reframe();
  int columnWidth() const { return columns_[column_].width; }
  int columnX() const { return columns_[column_].x; }
  int y() const { return y_; }  // where the next item goes in the current column
  std::size_t pageCount() const { return pages_.size(); }
  // A page's body so far: final once a later page has been started.
  const Fragment& page(std::size_t index) const { return pages_[index]; }
  bool pageUsed() const { return pageUsed_; }

 private:
  enum class Chain { Open, TallerThanAPage, Closed };
  // Follows the keep chain that the front item opens, on from where it stopped last.
  Chain followChain(const std::deque<FlowItem>& items, bool complete);
  void placeItems(std::deque<FlowItem>& items, bool complete);
  int remaining() const { return height_ - y_ - notesRoom(); }
  // The page's footnotes and the separator above them take room from the foot of the body.
  int notesRoom() const;
  // A line's footnotes: as far as the page has room, the rest (and all notes after them)
  // continued on the next page.
  void addNotes(const NoteLines& notes);
  void addNoteLine(Fragment content, int height);
  // The new page's share of the notes continued from the page before: as many lines as fit.
  void carryNotes();
  // Whether an item that does not fit goes on: not on an empty page, where it would not
  // fit either, unless continued notes fill it.
  bool mayMoveOn() const { return !pageEmpty_ || continuedNotes_; }
  void putNotes();
  void trimPage();
  void newPage();
  // The next column, or the next page after the last column.
  void advance();
  // Puts what the columns of the page hold onto it, balanced or where it was placed.
  void closeRegion(bool balance);
  void balanceHeld();
  void drawColumnLines();
  void put(Fragment&& content, int h);
  void placeBox(Box& box);
  // A row; `heading`, when set, goes above it first if the row opens a page.
  void placeRow(RowLayout& row, const Box* heading);
  void putHeading(const Box* heading);

  int height_;
  int y_ = 0;
  bool pageEmpty_ = true;       // nothing placed in the current column
  bool pageUsed_ = false;       // something placed on the current page
  bool headingPlaced_ = false;  // a repeated heading is all this page holds so far
  std::function<int(std::size_t)> frame_;
  std::vector<ColumnSlot> columns_{ColumnSlot{}};
  std::size_t column_ = 0;
  int regionTop_ = 0;     // where the columns of the current section start on this page
  int regionBottom_ = 0;  // the lowest column end on this page
  bool lineBetween_ = false;
  // What columns on the current page hold, kept apart until the columns end: they may
  // still be balanced. A page of one column puts its items straight onto the page.
  struct Held {
    Fragment content;
    int x = 0;  // of its column: the columns may change before the page ends (\sbkcol)
    int y = 0;
    int height = 0;
  };
  std::vector<Held> held_;
  bool previousKeeps_ = false;  // the last item placed is kept with the next one
  // How far the front item's keep chain has been followed, and its height so far.
  std::size_t chainSeen_ = 0;
  long chainHeight_ = 0;
  std::vector<Fragment> pages_;
  Fragment notes_;  // the current page's footnotes, from their top
  int notesHeight_ = 0;
  std::deque<Box> carried_;  // note lines the page had no room for, for the next
  bool continuedNotes_ = false;
  bool notesBelowText_ = false;  // the page's notes begin with lines of the page before's
};

}  // namespace quillo::engine
