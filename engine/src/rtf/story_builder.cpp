/*
 * Builds the block tree of one story from the paragraphs the reader completes. The paragraph being
 * read is held in paragraph_. endParagraph moves it into the container for its table level, which
 * containerFor makes by closing deeper tables and opening missing ones. Each open table gathers
 * cells until endRow flushes them as a row with its definition. lastDefs_ remembers the last
 * definition per level, so a table closed from outside still gets one for its pending cells.
 * finish files the last paragraph and closes every table.
 */
#include "rtf/story_builder.h"

#include <utility>

namespace quillo::engine {
namespace {

// A run's text grows by doubling; a long one gives back what it did not use, so that a
// document of one long paragraph is held at about its size.
void trimLongRuns(std::vector<Run>& runs) {
  constexpr std::size_t kSlack = 4096;
  for (Run& run : runs)
    if (run.text.capacity() - run.text.size() > kSlack) run.text.shrink_to_fit();
}

}  // namespace

StoryBuilder::StoryBuilder(std::vector<Block>& root) : root_(root) {}

void StoryBuilder::noteText(bool visible) {
  hasText_ = true;
  if (visible) hasVisibleText_ = true;
}

void StoryBuilder::resetParagraph() {
  paragraph_.runs.clear();
  paragraph_.label.clear();
  paragraph_.labelAlignment = Alignment::Left;
  hasText_ = false;
  hasVisibleText_ = false;
}

std::vector<Block>& StoryBuilder::currentCell(OpenTable& open) {
  // A new cell starts when every cell so far is closed, so text after a cell end goes into the
  // next cell.
  if (open.cells.size() == open.closedCells) open.cells.emplace_back();
  return open.cells.back().blocks;
}

void StoryBuilder::openTablesTo(int level) {
  // Each missing level nests a new table in the current cell of the level above, or in the root
  // for level 1. The Table is owned through unique_ptr, so its pointer stays valid when the Block
  // moves.
  while (static_cast<int>(open_.size()) < level) {
    std::vector<Block>& parent = open_.empty() ? root_ : currentCell(open_.back());
    Block block;
    block.table = std::make_unique<Table>();
    OpenTable open;
    open.table = block.table.get();
    parent.push_back(std::move(block));
    open_.push_back(std::move(open));
  }
}

void StoryBuilder::flushRow(OpenTable& open, std::shared_ptr<const RowDef> def) {
  // A table with no cells adds no row, and a row without a definition gets a default one.
  if (open.cells.empty()) return;
  Row row;
  row.def = def ? std::move(def) : std::make_shared<const RowDef>();
  row.cells = std::move(open.cells);
  open.table->rows.push_back(std::move(row));
  open.cells.clear();
  open.closedCells = 0;
}

void StoryBuilder::closeTablesAbove(int level) {
  while (static_cast<int>(open_.size()) > level) {
    const std::size_t depth = open_.size();
    // A table closed by a shallower paragraph flushes its pending cells with the last definition
    // seen at its own level, or with a default one.
    flushRow(open_.back(), depth < lastDefs_.size() ? lastDefs_[depth] : nullptr);
    open_.pop_back();
  }
}

std::vector<Block>& StoryBuilder::containerFor(int level) {
  closeTablesAbove(level);
  if (level == 0) return root_;
  openTablesTo(level);
  // Example: at level 2, tables 1 and 2 are open, and the paragraph goes into the current cell of
  // table 2.
  return currentCell(open_[static_cast<std::size_t>(level) - 1]);
}

void StoryBuilder::endParagraph(int level) {
  // The text is moved, not copied: a paragraph may hold most of the document. The
  // format stays for a paragraph filed without one of its own.
  Block block;
  block.paragraph = std::make_unique<Paragraph>();
  block.paragraph->format = paragraph_.format;
  block.paragraph->markFormat = paragraph_.markFormat;
  block.paragraph->runs = std::move(paragraph_.runs);
  block.paragraph->label = std::move(paragraph_.label);
  block.paragraph->labelAlignment = paragraph_.labelAlignment;
  trimLongRuns(block.paragraph->runs);
  containerFor(level).push_back(std::move(block));
  resetParagraph();
}

void StoryBuilder::endCell(int level) {
  endParagraph(level);
  // endParagraph has opened tables up to level, so for a level of 1 or more the entry indexed here
  // exists.
  ++open_[static_cast<std::size_t>(level) - 1].closedCells;
}

void StoryBuilder::endRow(int level, std::shared_ptr<const RowDef> def) {
  // A row end with nothing visible pending adds no extra cell; the pending paragraph is dropped.
  if (hasVisibleText_) {
    endCell(level);
  } else {
    resetParagraph();
  }
  closeTablesAbove(level);
  if (static_cast<int>(open_.size()) < level) return;  // a row end with no cells
  OpenTable& open = open_[static_cast<std::size_t>(level) - 1];
  if (open.cells.size() > open.closedCells) open.cells.pop_back();  // started, never ended
  // lastDefs_ is indexed by level, so it grows to hold index level.
  if (lastDefs_.size() <= static_cast<std::size_t>(level))
    lastDefs_.resize(static_cast<std::size_t>(level) + 1);
  lastDefs_[static_cast<std::size_t>(level)] = def;
  flushRow(open, std::move(def));
}

void StoryBuilder::finish(bool keepOneLine) {
  if (hasVisibleText_ || paragraph_.runs.size() > 0) {
    // A pending paragraph with no visible text is filed only when one of its runs holds a page
    // break.
    bool breakOnly = !hasVisibleText_;
    bool hasPageBreak = false;
    for (const Run& run : paragraph_.runs)
      if (run.text.find(static_cast<char>(kPageBreakChar)) != std::string::npos) hasPageBreak = true;
    if (!breakOnly || hasPageBreak) endParagraph(0);
  }
  closeTablesAbove(0);
  // Filed after the tables close, so a story left empty gets exactly one paragraph.
  if (keepOneLine && root_.empty()) endParagraph(0);
  resetParagraph();
}

}  // namespace quillo::engine
