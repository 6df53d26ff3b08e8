/*
 * Reads table row and cell definitions and ends cells and rows in the current story. \trowd starts
 * a fresh RowDef for one nesting level, and later row words write to it through rowDef. Cell words
 * gather in cellDef_ until \cellx appends it to the row. Padding words collect in PendingPadding
 * and are resolved for the cell at \cellx and for the row on each row padding word. Definitions
 * are kept per level in two sets and handed to ended rows, so rowDef copies one still shared
 * before changing it.
 */
#include "rtf/parameter_math.h"
#include "rtf/reader.h"

namespace quillo::engine {

int RtfReader::paragraphLevel() const {
  const GroupState& s = stack_.back();
  // An explicit nesting level wins; otherwise a paragraph in a table is level 1 and any other is
  // level 0.
  if (s.nesting > 0) return s.nesting;
  return s.inTable ? 1 : 0;
}

std::shared_ptr<RowDef>& RtfReader::rowDefSlot(int level) {
  // Index 0 holds the body's definitions and index 1 those of every other story.
  return rowDefs_[state().story == 0 ? 0 : 1][static_cast<std::size_t>(level)];
}

RowDef& RtfReader::rowDef(int level) {
  std::shared_ptr<RowDef>& slot = rowDefSlot(level);
  if (!slot) {
    slot = std::make_shared<RowDef>();
  } else if (slot.use_count() > 1) {
    slot = std::make_shared<RowDef>(*slot);
  }
  return *slot;
}

bool RtfReader::tableWord(std::string_view w, int p) {
  if (w == "trowd") {
    // Inside \nesttableprops the definition is for level 2 or the current deeper level; anywhere
    // else \trowd defines level 1.
    defLevel_ = state().destination == Destination::NestTableProps ? std::max(2, paragraphLevel()) : 1;
    // Replaces the slot instead of changing the old definition, so rows already ended keep theirs.
    rowDefSlot(defLevel_) = std::make_shared<RowDef>();
    side_ = BorderSide::None;
    cellDef_ = CellDef{};
    cellPadding_ = PendingPadding{};
    rowPadding_ = PendingPadding{};
    return true;
  }
  // The definition is looked up on every write, so each change goes through the copy check in
  // rowDef.
  const auto def = [this]() -> RowDef& { return rowDef(defLevel_); };
  if (w == "trgaph")
    def().gap = std::clamp(p, 0, kMaxLength);
  else if (w == "trleft")
    def().left = clampLength(p);
  else if (w == "trqc")
    def().alignment = RowAlignment::Center;
  else if (w == "trqr")
    def().alignment = RowAlignment::Right;
  else if (w == "trql")
    def().alignment = RowAlignment::Left;
  else if (w == "trkeep")
    def().keep = true;
  else if (w == "trrh") {
    // A negative value marks the height exact: exactHeight is true for \trrh-300 and false for
    // \trrh300.
    def().minHeight = std::clamp(saturatingMagnitude(p), 0, kMaxLength);
    def().exactHeight = p < 0;
  } else if (w == "trhdr")
    def().header = true;
  else if (w == "clvertalt")
    cellDef_.valign = VerticalAlignment::Top;
  else if (w == "clvertalc")
    cellDef_.valign = VerticalAlignment::Center;
  else if (w == "clvertalb")
    cellDef_.valign = VerticalAlignment::Bottom;
  else if (w == "clvmgf")
    cellDef_.vmerge = CellMerge::First;
  else if (w == "clvmrg")
    cellDef_.vmerge = CellMerge::Continued;
  else if (w == "clmgf")
    cellDef_.hmerge = CellMerge::First;
  else if (w == "clmrg")
    cellDef_.hmerge = CellMerge::Continued;
  else if (w == "clcbpat")
    cellDef_.shading.background = std::max(p, -1);
  else if (w == "clcfpat")
    cellDef_.shading.foreground = std::max(p, -1);
  else if (w == "clshdng")
    cellDef_.shading.percent = std::clamp(p, 0, 10000);
  else if (w == "trcbpat")
    def().shading.background = std::max(p, -1);
  else if (w == "trcfpat")
    def().shading.foreground = std::max(p, -1);
  else if (w == "trshdng")
    def().shading.percent = std::clamp(p, 0, 10000);
  else if (cellPaddingWord(w, p) || rowPaddingWord(w, p)) {
  } else if (w == "cellx") {
    // \cellx completes a cell with its right edge and resolved padding. The cell is appended
    // unless the row already has kMaxCells cells, and the cell state is then reset for the next
    // cell.
    cellDef_.right = clampLength(p);
    cellDef_.padding = cellPadding_.resolve();
    RowDef& row = def();
    if (row.cells.size() < kMaxCells) row.cells.push_back(cellDef_);
    cellDef_ = CellDef{};
    cellPadding_ = PendingPadding{};
    side_ = BorderSide::None;
  } else {
    return false;
  }
  return true;
}

int RtfReader::paddingSide(std::string_view w, std::string_view prefix, bool swapped) {
  // Needs the prefix plus exactly one side letter: with prefix clpad, clpadl matches but clpadfl,
  // one letter longer, does not.
  if (w.size() != prefix.size() + 1 || w.substr(0, prefix.size()) != prefix) return -1;
  switch (w.back()) {
    case 'l':
      // With swapped set, l and t trade places: clpadl writes index 1 and clpadt writes index 0.
      return swapped ? 1 : 0;
    case 't':
      return swapped ? 0 : 1;
    case 'r':
      return 2;
    case 'b':
      return 3;
    default:
      return -1;
  }
}

bool RtfReader::paddingWord(std::string_view w, int p, PendingPadding& pending, std::string_view valueWord,
                            std::string_view unitWord, bool swapped) {
  // The value word is tried first; the unit prefix is one letter longer, so a word matches at most
  // one of the two.
  if (int i = paddingSide(w, valueWord, swapped); i >= 0) {
    // Values are clamped to 0..kMaxLength and marked as given.
    pending.value[static_cast<std::size_t>(i)] = std::clamp(p, 0, kMaxLength);
    pending.given[static_cast<std::size_t>(i)] = true;
    return true;
  }
  if (int i = paddingSide(w, unitWord, swapped); i >= 0) {
    // Units are stored as they come, with no clamp.
    pending.unit[static_cast<std::size_t>(i)] = p;
    return true;
  }
  return false;
}

bool RtfReader::cellPaddingWord(std::string_view w, int p) {
  return paddingWord(w, p, cellPadding_, "clpad", "clpadf", true);
}

bool RtfReader::rowPaddingWord(std::string_view w, int p) {
  if (!paddingWord(w, p, rowPadding_, "trpadd", "trpaddf", false)) return false;
  // Row padding is resolved into the row definition after each padding word, unlike cell padding,
  // which waits for \cellx.
  rowDef(defLevel_).padding = rowPadding_.resolve();
  return true;
}

void RtfReader::endCell(int level) {
  // Cells end only in text or inside nested table properties; elsewhere the word is ignored.
  if (state().destination != Destination::Text && state().destination != Destination::NestTableProps) return;
  capturePara();
  labelParagraph();
  story().endCell(level);
}

void RtfReader::endRow(int level) {
  if (state().destination != Destination::Text && state().destination != Destination::NestTableProps) return;
  capturePara();
  // The pending list text and its size are cleared at each row end.
  listText_.clear();
  listTextSize_ = 0;
  std::shared_ptr<RowDef>& def = rowDefSlot(level);
  if (!def) def = std::make_shared<RowDef>();  // a row with no definition gets an empty one
  // The same shared definition goes to the story's row, which is why rowDef copies it before any
  // later change.
  story().endRow(level, def);
}

}  // namespace quillo::engine
