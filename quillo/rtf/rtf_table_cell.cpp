#include "quillo/rtf/rtf_table_cell.h"

#include <algorithm>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/forward_finder.h"
#include "quillo/rtf/markup_arguments.h"
#include "quillo/rtf/rtf_paragraph.h"
#include "quillo/rtf/rtf_table.h"
#include "quillo/rtf/saved_around_table.h"
#include "quillo/rtf/table_tags.h"
#include "quillo/rtf/units.h"

namespace quillo {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kCRLF = "\r\n";

}  // namespace

int16_t BorderBits(std::string_view sBorder) {
  int16_t bits = 0;
  for (char c : sBorder) {
    switch (UpperCase1250(c)) {
      case 'R':
        bits |= kBorderRight;
        break;
      case 'T':
        bits |= kBorderTop;
        break;
      case 'L':
        bits |= kBorderLeft;
        break;
      case 'B':
        bits |= kBorderBottom;
        break;
      case 'N':
        bits |= kBorderNone;
        break;
      case 'A':
        bits |= kBorderAll;
        break;
      default:
        break;
    }
  }
  return bits;
}

RTFTableCell::RTFTableCell() = default;
RTFTableCell::~RTFTableCell() = default;

void RTFTableCell::CellWidth(int16_t iWidth) {
  m_CellWidth = iWidth;
  // Widths above 577 mm would exceed the 16-bit twips: they are held at the limit.
  m_CellWidthInTwips = ClampToInt16(TwipsFromMM(iWidth));
}

void RTFTableCell::NestLevel(int16_t iNest) {
  if (m_NestLevel == 0) m_NestLevel = iNest;
}

void RTFTableCell::CellText(std::string_view sText) {
  const TableTagIndex tags(sText);
  CellText(sText, tags);
}

void RTFTableCell::CellText(std::string_view sText, const TableTagIndex& tags) {
  ReadCellText(sText, tags);
  RefreshCell();
}

void RTFTableCell::ReadCellText(std::string_view sText, const TableTagIndex& tags) {
  m_Items.clear();
  m_CellText.assign(sText);
  SplitCellContent(sText, tags);
  BuildCellDefinition();  // the row reads the border words before composing the cells
}

std::unique_ptr<RTFParagraph> RTFTableCell::MakeParagraph(std::string_view line) const {
  auto paragraph = std::make_unique<RTFParagraph>();
  paragraph->Fonts = Fonts;
  paragraph->ParagraphText(line);
  return paragraph;
}

RTFParagraph& RTFTableCell::AddParagraph(std::string_view line) {
  m_Items.push_back({MakeParagraph(line), nullptr});
  return *m_Items.back().paragraph;
}

void RTFTableCell::SplitCellContent(std::string_view text, const TableTagIndex& tags) {
  if (text.empty()) {
    AddParagraph({});
    return;
  }
  ForwardFinder lineEnds(text, kCRLF);
  ForwardFinder brackets(text, "]");
  const bool mayNest = NestLevel() < kMaxTableNestLevel;
  size_t at = 0;
  for (size_t lineEnd = lineEnds.Find(at); lineEnd != npos; lineEnd = lineEnds.Find(at)) {
    const std::string_view line = text.substr(at, lineEnd - at);
    const size_t table = mayNest ? line.find("[TABLE") : npos;
    if (table == npos) {
      AddParagraph(line);
      at = lineEnd + kCRLF.size();
      if (at == text.size()) {
        AddParagraph({});
        return;
      }
      continue;
    }
    if (table > 0) {
      // A line of commands alone is not kept, but its commands reach the table.
      auto before = MakeParagraph(line.substr(0, table));
      if (!before->ParagraphRTFText().empty()) m_Items.push_back({std::move(before), nullptr});
      at += table;
    }
    at = ReadNestedTable(text, at, brackets.Find(at), tags);
  }
  if (at < text.size()) AddParagraph(text.substr(at));
}

// `at` is the "[" of "[TABLE"; `headerEnd` the first "]" at or after it (npos if none).
// Returns where the cell's text goes on.
size_t RTFTableCell::ReadNestedTable(std::string_view text, size_t at, size_t headerEnd,
                                     const TableTagIndex& tags) {
  constexpr size_t kOpening = 6;  // "[TABLE"
  constexpr size_t kClosing = 8;  // "[/TABLE]"
  const SavedAroundTable saved;
  auto table = std::make_unique<RTFTable>();
  table->NestLevel(static_cast<int16_t>(NestLevel() + 1));
  table->LI = 0;
  if (headerEnd != npos) {
    table->DefaultBorderType(text.substr(at + kOpening, headerEnd - at - kOpening));
    at = headerEnd + 1;
  } else {
    table->DefaultBorderType({});
    at += kOpening;
  }
  const size_t end = tags.FindTableEnd(text, at);
  if (end != npos) {
    table->Fonts = Fonts;
    table->TableCode(text.substr(at, end - at), tags);
    at = std::min(end + kClosing, text.size());
    if (text.substr(at, kCRLF.size()) == kCRLF) at += kCRLF.size();
  }
  m_Items.push_back({nullptr, std::move(table)});
  return at;
}

void RTFTableCell::BuildCellDefinition() {
  m_CellDefinition.clear();
  if (m_BorderValue & kBorderNone) {
    m_BorderValue = kBorderNone;
    return;
  }
  if (m_BorderValue & kBorderAll) m_BorderValue = kBorderRight | kBorderTop | kBorderLeft | kBorderBottom;
  if (m_BorderValue & kBorderRight) m_CellDefinition += "\\clbrdrr\\brdrs\\brdrw10";
  if (m_BorderValue & kBorderTop) m_CellDefinition += "\\clbrdrt\\brdrs\\brdrw10";
  if (m_BorderValue & kBorderLeft) m_CellDefinition += "\\clbrdrl\\brdrs\\brdrw10";
  if (m_BorderValue & kBorderBottom) m_CellDefinition += "\\clbrdrb\\brdrs\\brdrw10";
}

void RTFTableCell::SetCellMargins() {
  RTFParagraph* first = nullptr;
  RTFParagraph* last = nullptr;
  for (const Item& item : m_Items) {
    if (!item.paragraph || item.paragraph->IsFormattingOnly()) continue;
    if (first == nullptr) first = item.paragraph.get();
    last = item.paragraph.get();
  }
  if (first != nullptr) first->Formatting().SpaceBefor(m_Indent);
  if (last != nullptr) last->Formatting().SpaceAfter(m_Indent);
}

void RTFTableCell::RefreshCell() {
  BuildCellDefinition();
  m_CellRTFText.clear();
  std::string levelWord;
  if (NestLevel() >= 2) {
    levelWord = "\\itap";
    AppendNumber(levelWord, NestLevel());
  }
  size_t paragraphs = 0;
  bool holdsTable = false;
  for (const Item& item : m_Items) {
    if (item.paragraph)
      ++paragraphs;
    else
      holdsTable = true;
  }
  SetCellMargins();

  std::string& out = m_CellRTFText;
  RTFParagraph* defined = nullptr;  // the paragraph whose definition was written last
  size_t written = 0;
  for (const Item& item : m_Items) {
    if (item.table) {
      out += item.table->TableRTFText();
      continue;
    }
    RTFParagraph& paragraph = *item.paragraph;
    if (paragraph.IsFormattingOnly()) {
      out += paragraph.ParagraphRTFText();
      continue;
    }
    const std::string& text = paragraph.ParagraphRTFText();
    if (defined == nullptr || (!text.empty() && !SameParagraphFormat(paragraph, *defined))) {
      out += "\\pard\\intbl";
      out += levelWord;
      out += paragraph.ParagraphDefinition();
      if (!text.empty()) {
        out += ' ';
        out += text;
      }
      defined = &paragraph;
    } else {
      out += text;
    }
    ++written;
    // The cell end word closes the last paragraph unless something else follows it.
    if (written < paragraphs || holdsTable) {
      out += "\\par";
      out += kCRLF;
    }
  }
  if (holdsTable) {
    out += "\\pard\\intbl";
    out += levelWord;
  }
}

}  // namespace quillo
