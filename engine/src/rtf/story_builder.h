// Collects the paragraphs of one story (body, header or footer) and files each into
// the body or into the cell of the (nested) table it belongs to.
#pragma once

#include <memory>
#include <vector>

#include "document/document.h"

namespace quillo::engine {

// Order of calls: text and formats go into paragraph(); endParagraph, endCell and
// endRow file it at a table level (0 = outside tables); finish() closes everything.
class StoryBuilder {
 public:
  explicit StoryBuilder(std::vector<Block>& root);

  Paragraph& paragraph() { return paragraph_; }
  void noteText(bool visible);
  bool paragraphHasContent() const { return hasText_; }

  void endParagraph(int level);
  void endCell(int level);
  void endRow(int level, std::shared_ptr<const RowDef> def);
  // Closes open tables and files a pending paragraph that has text. With
  // `keepOneLine`, a story left empty gets one empty paragraph: an empty header still
  // takes the height of a line.
  void finish(bool keepOneLine = false);

 private:
  struct OpenTable {
    Table* table = nullptr;
    std::vector<Cell> cells;
    std::size_t closedCells = 0;
  };

  std::vector<Block>& containerFor(int level);
  std::vector<Block>& currentCell(OpenTable& open);
  void openTablesTo(int level);
  void closeTablesAbove(int level);
  void flushRow(OpenTable& open, std::shared_ptr<const RowDef> def);
  void resetParagraph();

  std::vector<Block>& root_;
  std::vector<OpenTable> open_;
  std::vector<std::shared_ptr<const RowDef>> lastDefs_;
  Paragraph paragraph_;
  bool hasText_ = false;
  bool hasVisibleText_ = false;
};

}  // namespace quillo::engine
