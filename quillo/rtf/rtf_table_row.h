// One row of a table: its cells, the cell part of the row definition and the row's RTF.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quillo/rtf/rtf_font.h"
#include "quillo/rtf/rtf_table_cell.h"

namespace quillo {

class TableTagIndex;

// Owns its cells. Order of calls (the table's): LI, Indent, DefaultBorder, Fonts,
// NestLevel, then RowText, which reads and converts the cells at once; then read
// RowDefinition (border words and "\cellx" boundaries) and RowRTFText. After changing a
// cell (a width inherited down the column) call RefreshTableRow.
class RTFTableRow {
 public:
  const RTFFontTable* Fonts = nullptr;
  int32_t LI = 0;  // mm, left edge of the cell grid

  void Indent(int16_t iValue) { m_Indent = iValue; }
  int16_t Indent() const { return m_Indent; }

  // Border letters for the cells that give none of their own.
  void DefaultBorder(std::string_view sBorder) { m_DefaultBorderBits = BorderBits(sBorder); }

  // Set once; 0 (never set) reads as 1.
  void NestLevel(int16_t iNest) {
    if (m_NestLevel == 0) m_NestLevel = iNest;
  }
  int16_t NestLevel() const { return m_NestLevel == 0 ? int16_t{1} : m_NestLevel; }

  void RowText(std::string_view sText);
  // For owners that have indexed the enclosing text: `sText` lies inside `tags`' buffer.
  void RowText(std::string_view sText, const TableTagIndex& tags);
  const std::string& RowText() const { return m_RowText; }

  bool RowKeep() const { return m_RowKeep; }
  int16_t CellCount() const { return static_cast<int16_t>(m_Cells.size()); }
  // 1-based; nullptr outside 1..CellCount.
  RTFTableCell* Cells(int16_t iIndex) const;

  void RefreshTableRow();
  const std::string& RowDefinition() const { return m_RowDefinition; }
  const std::string& RowRTFText() const { return m_RowRTFText; }

 private:
  friend class RTFTable;
  void SplitCells(std::string_view text, const TableTagIndex& tags);
  // As DefaultBorder, with the letters already read: a table reads its long "[TABLE"
  // argument once, not once for every row and cell.
  void DefaultBorderBits(int16_t bits) { m_DefaultBorderBits = bits; }
  // Rebuilds RowDefinition only: what a changed width or the first-cell mark can alter,
  // since composing a cell again with the same margin gives the same text.
  void BuildRowDefinition();

  std::vector<std::unique_ptr<RTFTableCell>> m_Cells;
  bool m_RowKeep = false;
  std::string m_RowText;
  std::string m_RowRTFText;
  std::string m_RowDefinition;
  int16_t m_DefaultBorderBits = 0;
  int16_t m_Indent = 0;
  int16_t m_NestLevel = 0;
};

}  // namespace quillo
