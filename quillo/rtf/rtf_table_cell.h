// One cell of a table row: width, borders and the cell's content converted to RTF.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quillo/rtf/rtf_font.h"

namespace quillo {

class RTFParagraph;
class RTFTable;
class TableTagIndex;

// Border bits of RTFTableCell::BorderValue.
enum : int16_t {
  kBorderRight = 1,
  kBorderTop = 2,
  kBorderLeft = 4,
  kBorderBottom = 8,
  kBorderNone = 16,
  kBorderAll = 32
};

// The bits of border letters R, T, L, B, N, A in any case; every other character is
// ignored. Not yet normalised (RTFTableCell::RefreshCell does that).
int16_t BorderBits(std::string_view sBorder);

// Owns the cell's paragraphs and nested tables. Order of calls (the row's): Border,
// CellWidth, Fonts, NestLevel, CellText (splits and converts the content at once, with
// the running formatting state), Indent, RefreshCell; then read CellDefinition (border
// words) and CellRTFText (content without the cell end word).
class RTFTableCell {
 public:
  RTFTableCell();
  ~RTFTableCell();
  RTFTableCell(const RTFTableCell&) = delete;
  RTFTableCell& operator=(const RTFTableCell&) = delete;

  const RTFFontTable* Fonts = nullptr;

  // Letters R, T, L, B, N, A in any case; every other character is ignored.
  void Border(std::string_view sBorder) { m_BorderValue = BorderBits(sBorder); }
  int16_t BorderValue() const { return m_BorderValue; }

  void CellWidth(int16_t iWidth);
  int16_t CellWidth() const { return m_CellWidth; }
  int16_t CellWidthInTwips() const { return m_CellWidthInTwips; }

  // Set once; 0 (never set) reads as 1.
  void NestLevel(int16_t iNest);
  int16_t NestLevel() const { return m_NestLevel == 0 ? int16_t{1} : m_NestLevel; }

  void Indent(int16_t iValue) { m_Indent = iValue; }
  int16_t Indent() const { return m_Indent; }

  void FirstCellInTable(bool bValue) { m_FirstCellInTable = bValue; }
  bool FirstCellInTable() const { return m_FirstCellInTable; }

  void CellText(std::string_view sText);
  // For owners that have indexed the enclosing text: `sText` lies inside `tags`' buffer.
  void CellText(std::string_view sText, const TableTagIndex& tags);
  const std::string& CellText() const { return m_CellText; }

  void RefreshCell();
  const std::string& CellDefinition() const { return m_CellDefinition; }
  const std::string& CellRTFText() const { return m_CellRTFText; }

 private:
  friend class RTFTableRow;
  // As CellText without composing: the row composes every cell once its margin is set.
  void ReadCellText(std::string_view sText, const TableTagIndex& tags);
  // As Border, with the bits of letters already read.
  void BorderValue(int16_t bits) { m_BorderValue = bits; }

  struct Item {
    std::unique_ptr<RTFParagraph> paragraph;
    std::unique_ptr<RTFTable> table;
  };

  void SplitCellContent(std::string_view text, const TableTagIndex& tags);
  size_t ReadNestedTable(std::string_view text, size_t at, size_t headerEnd, const TableTagIndex& tags);
  RTFParagraph& AddParagraph(std::string_view line);
  std::unique_ptr<RTFParagraph> MakeParagraph(std::string_view line) const;
  void BuildCellDefinition();
  void SetCellMargins();

  int16_t m_CellWidth = 0;
  int16_t m_CellWidthInTwips = 0;
  int16_t m_BorderValue = 0;
  std::string m_CellText;
  std::string m_CellDefinition;
  std::string m_CellRTFText;
  int16_t m_Indent = 0;
  std::vector<Item> m_Items;
  bool m_FirstCellInTable = false;
  int16_t m_NestLevel = 0;
};

}  // namespace quillo
