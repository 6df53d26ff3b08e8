#include "quillo/rtf/rtf_table_row.h"

#include <limits>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/forward_finder.h"
#include "quillo/rtf/markup_arguments.h"
#include "quillo/rtf/table_tags.h"
#include "quillo/rtf/units.h"

namespace quillo {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr size_t kMaxCells = std::numeric_limits<int16_t>::max();

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == npos; }

}  // namespace

void RTFTableRow::RowText(std::string_view sText) {
  const TableTagIndex tags(sText);
  RowText(sText, tags);
}

void RTFTableRow::RowText(std::string_view sText, const TableTagIndex& tags) {
  m_RowText.assign(sText);
  m_Cells.clear();
  m_RowKeep = CurKeep;
  SplitCells(sText, tags);
  RefreshTableRow();
}

RTFTableCell* RTFTableRow::Cells(int16_t iIndex) const {
  if (iIndex < 1 || iIndex > CellCount()) return nullptr;
  return m_Cells[static_cast<size_t>(iIndex - 1)].get();
}

void RTFTableRow::SplitCells(std::string_view text, const TableTagIndex& tags) {
  constexpr size_t kOpening = 3;  // "[TD"
  constexpr size_t kClosing = 5;  // "[/TD]"
  ForwardFinder openings(text, "[TD");
  ForwardFinder brackets(text, "]");
  ForwardFinder closings(text, "[/TD]");
  size_t at = 0;
  for (size_t open = openings.Find(at); open != npos; open = openings.Find(at)) {
    const size_t argumentEnd = brackets.Find(open + kOpening);
    if (argumentEnd == npos) break;

    std::string width;
    std::string border;
    for (char c : text.substr(open + kOpening, argumentEnd - open - kOpening)) {
      if (c >= '0' && c <= '9')
        width += c;
      else
        border += UpperCase1250(c);
    }
    auto cell = std::make_unique<RTFTableCell>();
    if (IsBlank(border))
      cell->BorderValue(m_DefaultBorderBits);
    else
      cell->Border(border);
    cell->CellWidth(CollectDigits(width).value_or(0));

    at = argumentEnd + 1;
    const size_t end = tags.FindBlockEnd(text, at, closings);
    if (end == npos) continue;  // no "[/TD]": the cell is dropped
    cell->Fonts = Fonts;
    cell->NestLevel(NestLevel());
    // Composed by RefreshTableRow below, once the margin is in place.
    cell->ReadCellText(text.substr(at, end - at), tags);
    at = end + kClosing;
    cell->Indent(m_Indent);
    // A row keeps at most as many cells as its 16-bit count can name.
    if (m_Cells.size() < kMaxCells) m_Cells.push_back(std::move(cell));
  }
}

void RTFTableRow::BuildRowDefinition() {
  m_RowDefinition.clear();
  int64_t boundary = TwipsFromMM(LI);
  for (const auto& cell : m_Cells) {
    m_RowDefinition += cell->CellDefinition();
    m_RowDefinition += "\\cellx";
    boundary = ClampToInt32(boundary + cell->CellWidthInTwips());
    AppendNumber(m_RowDefinition, boundary);
  }
}

void RTFTableRow::RefreshTableRow() {
  const std::string_view cellEnd = NestLevel() == 1 ? "\\cell" : "{\\nestcell{\\nonesttables \\par}}";
  BuildRowDefinition();
  m_RowRTFText.clear();
  for (const auto& cell : m_Cells) {
    cell->Indent(m_Indent);
    cell->RefreshCell();
    m_RowRTFText += cell->CellRTFText();
    m_RowRTFText += cellEnd;
    m_RowRTFText += "\r\n";
  }
}

}  // namespace quillo
