// One table block converted to RTF: level-1 tables as ordinary rows, deeper ones in the
// nested-table form ("\itap", "\nestcell", "\nesttableprops", "\nestrow").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quillo/rtf/rtf_font.h"

namespace quillo {

class RTFTableRow;
class TableTagIndex;

// Tables nested deeper than this are not opened: their lines stay ordinary paragraphs
// of the innermost cell, so that hostile nesting cannot exhaust the stack.
constexpr int16_t kMaxTableNestLevel = 32;

// Reads its rows one after another and keeps only the finished RTF and the layout of
// the previous row. Order of calls: NestLevel, LI, DefaultBorderType, Fonts, then
// TableCode (the markup between the opening "]" and the "[/TABLE"), which converts at
// once with the running formatting state; then read TableRTFText.
class RTFTable {
 public:
  int32_t LI = 0;  // mm, left edge of the cell grid
  const RTFFontTable* Fonts = nullptr;

  // Set once; 0 (never set) reads as 1.
  void NestLevel(int16_t iNest) {
    if (m_NestLevel == 0) m_NestLevel = iNest;
  }
  int16_t NestLevel() const { return m_NestLevel == 0 ? int16_t{1} : m_NestLevel; }

  // The raw argument of "[TABLE": its digits give the cell margin, its letters the
  // default borders of the cells.
  void DefaultBorderType(std::string_view sType);
  const std::string& DefaultBorderType() const { return m_DefaultBorderType; }
  int16_t CellMargin() const { return m_CellMargin; }

  // TableCode takes the indent afresh from CurLeftIndent; TabelIndent then reads it.
  void TableIndent(int16_t iValue) { m_TableIndent = iValue; }
  int16_t TabelIndent() const;

  void TableCode(std::string_view sText);
  // For owners that have indexed the enclosing text: `sText` lies inside `tags`' buffer.
  void TableCode(std::string_view sText, const TableTagIndex& tags);
  const std::string& TableCode() const { return m_TableCode; }

  const std::string& TableRTFText() const { return m_TableRTFText; }
  int32_t RowCount() const { return m_RowCount; }

 private:
  struct CellLayout {
    int16_t width;
    int16_t border;
  };
  struct RowLayout {
    int16_t nestLevel = 0;
    std::vector<CellLayout> cells;
  };

  void BuildTableDefinition();
  void SplitRows(std::string_view text, const TableTagIndex& tags);
  void ComposeRow(RTFTableRow& row);
  void AppendRowDefinition(const std::string& level1Definition, bool keepAllowed);
  void InheritWidths(RTFTableRow& row) const;
  bool SameRowLayout(const RTFTableRow& row) const;
  static RowLayout LayoutOf(const RTFTableRow& row);
  void InsertRowKeeps();

  std::string m_DefaultBorderType;
  int16_t m_DefaultBorderBits = 0;
  int16_t m_Align = 0;
  std::string m_TableCode;
  std::string m_TableRTFText;
  std::string m_TableDefinition;
  std::string m_NestedTableDefinition;
  int32_t m_TableIndent = 0;
  int16_t m_CellMargin = 0;
  int16_t m_NestLevel = 0;
  int32_t m_RowCount = 0;
  RowLayout m_PreviousRow;
  // Where "\trkeep" goes when the keep state after the last cell asks for it.
  std::vector<size_t> m_KeepPoints;
};

}  // namespace quillo
