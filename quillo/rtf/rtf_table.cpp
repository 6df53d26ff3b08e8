#include "quillo/rtf/rtf_table.h"

#include <algorithm>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/forward_finder.h"
#include "quillo/rtf/markup_arguments.h"
#include "quillo/rtf/rtf_formatting.h"
#include "quillo/rtf/rtf_table_row.h"
#include "quillo/rtf/table_tags.h"
#include "quillo/rtf/units.h"

namespace quillo {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kCRLF = "\r\n";
constexpr std::string_view kRowKeep = "\\trkeep";

}  // namespace

void RTFTable::DefaultBorderType(std::string_view sType) {
  m_DefaultBorderType.assign(sType);
  m_DefaultBorderBits = BorderBits(sType);
  // Every digit counts, wherever it stands: " 1 B 5" is 15 mm.
  m_CellMargin = CollectDigits(sType).value_or(0);
}

int16_t RTFTable::TabelIndent() const { return ClampToInt16(m_TableIndent); }

void RTFTable::TableCode(std::string_view sText) {
  const TableTagIndex tags(sText);
  TableCode(sText, tags);
}

void RTFTable::TableCode(std::string_view sText, const TableTagIndex& tags) {
  m_TableCode.assign(sText);
  m_TableRTFText.clear();
  m_RowCount = 0;
  m_PreviousRow = {};
  m_KeepPoints.clear();
  // Rows write about twice their markup; nested tables grow inside their cells instead.
  if (NestLevel() == 1) m_TableRTFText.reserve(2 * sText.size());
  m_TableIndent = CurLeftIndent;
  CurLeftIndent = 0;  // the cells' paragraphs start without the surrounding indent
  m_Align = CurAlign;
  BuildTableDefinition();
  SplitRows(sText, tags);
  // Whether rows may split across pages follows the keep state after every cell.
  if (CurKeep) InsertRowKeeps();
}

void RTFTable::BuildTableDefinition() {
  std::string definition = "\\trowd\\trgaph60";
  if (m_Align == kAlignCentre)
    definition += "\\trqc";
  else if (m_Align == kAlignRight)
    definition += "\\trqr";
  else if (m_Align == kAlignLeft)
    definition += "\\trql";
  if (m_TableIndent != 0) {
    definition += "\\trleft";
    AppendNumber(definition, TwipsFromMM(m_TableIndent));
  }
  m_TableDefinition.clear();
  m_NestedTableDefinition.clear();
  if (NestLevel() == 1) {
    m_TableDefinition = std::move(definition);
  } else {
    m_NestedTableDefinition = "{{\\*\\nesttableprops";
    m_NestedTableDefinition += definition;
    m_NestedTableDefinition += kRowKeep;  // nested rows are never split across pages
  }
}

void RTFTable::SplitRows(std::string_view text, const TableTagIndex& tags) {
  constexpr size_t kOpening = 4;  // "[TR]"
  constexpr size_t kClosing = 5;  // "[/TR]"
  ForwardFinder openings(text, "[TR]");
  ForwardFinder closings(text, "[/TR]");
  size_t at = 0;
  for (size_t open = openings.Find(at); open != npos; open = openings.Find(at)) {
    at = open + kOpening;
    const size_t end = tags.FindBlockEnd(text, at, closings);
    if (end == npos) continue;  // a "[TR]" without its "[/TR]" yields no row
    RTFTableRow row;
    row.LI = LI;
    row.Indent(m_CellMargin);
    row.DefaultBorderBits(m_DefaultBorderBits);
    row.Fonts = Fonts;
    row.NestLevel(NestLevel());
    row.RowText(text.substr(at, end - at), tags);
    at = end + kClosing;
    ComposeRow(row);
  }
}

// Rows are composed as they are read, so a long table never holds more than one row's
// cells; only the layout of the previous row is kept for the next one.
void RTFTable::ComposeRow(RTFTableRow& row) {
  const bool level1 = row.NestLevel() < 2;
  if (m_RowCount == 0) {
    if (row.CellCount() >= 1) {
      row.Cells(1)->FirstCellInTable(true);
      row.BuildRowDefinition();
    }
    AppendRowDefinition(level1 ? row.RowDefinition() : std::string(), row.NestLevel() == 1);
  } else {
    InheritWidths(row);
    if (!SameRowLayout(row)) AppendRowDefinition(level1 ? row.RowDefinition() : std::string(), true);
  }
  m_TableRTFText += row.RowRTFText();
  m_TableRTFText += m_NestedTableDefinition;
  if (!level1) m_TableRTFText += row.RowDefinition();
  m_TableRTFText += NestLevel() == 1 ? "\\row" : "\\nestrow}{\\nonesttables \\par}}";
  m_TableRTFText += kCRLF;
  m_PreviousRow = LayoutOf(row);
  ++m_RowCount;
}

void RTFTable::AppendRowDefinition(const std::string& level1Definition, bool keepAllowed) {
  m_TableRTFText += m_TableDefinition;
  if (keepAllowed) m_KeepPoints.push_back(m_TableRTFText.size());
  m_TableRTFText += kCRLF;
  m_TableRTFText += level1Definition;
  m_TableRTFText += kCRLF;
}

// A width given once in a column carries down through every row that leaves it at 0.
void RTFTable::InheritWidths(RTFTableRow& row) const {
  bool inherited = false;
  const size_t shared = std::min(m_PreviousRow.cells.size(), static_cast<size_t>(row.CellCount()));
  for (size_t i = 0; i < shared; ++i) {
    RTFTableCell& cell = *row.Cells(static_cast<int16_t>(i + 1));
    if (cell.CellWidth() != 0) continue;
    cell.CellWidth(m_PreviousRow.cells[i].width);
    inherited = inherited || m_PreviousRow.cells[i].width != 0;
  }
  if (inherited) row.BuildRowDefinition();
}

bool RTFTable::SameRowLayout(const RTFTableRow& row) const {
  const RowLayout layout = LayoutOf(row);
  if (layout.cells.size() != m_PreviousRow.cells.size() || layout.nestLevel != m_PreviousRow.nestLevel)
    return false;
  for (size_t i = 0; i < layout.cells.size(); ++i) {
    if (layout.cells[i].width != m_PreviousRow.cells[i].width) return false;
    if (layout.cells[i].border != m_PreviousRow.cells[i].border) return false;
  }
  return true;
}

RTFTable::RowLayout RTFTable::LayoutOf(const RTFTableRow& row) {
  RowLayout layout;
  layout.nestLevel = row.NestLevel();
  layout.cells.reserve(static_cast<size_t>(row.CellCount()));
  for (int32_t i = 1; i <= row.CellCount(); ++i) {
    const RTFTableCell& cell = *row.Cells(static_cast<int16_t>(i));
    layout.cells.push_back({cell.CellWidth(), cell.BorderValue()});
  }
  return layout;
}

void RTFTable::InsertRowKeeps() {
  if (m_KeepPoints.empty()) return;
  std::string withKeeps;
  withKeeps.reserve(m_TableRTFText.size() + m_KeepPoints.size() * kRowKeep.size());
  size_t from = 0;
  for (size_t point : m_KeepPoints) {
    withKeeps.append(m_TableRTFText, from, point - from);
    withKeeps += kRowKeep;
    from = point;
  }
  withKeeps.append(m_TableRTFText, from, std::string::npos);
  m_TableRTFText = std::move(withKeeps);
}

}  // namespace quillo
