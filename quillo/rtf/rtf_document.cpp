#include "quillo/rtf/rtf_document.h"

#include <algorithm>
#include <functional>

#include "quillo/rtf/font_table_reader.h"
#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/forward_finder.h"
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

RTFDocument::RTFDocument() = default;
RTFDocument::~RTFDocument() = default;

void RTFDocument::CreateFontTable(std::string_view sFontTable) {
  ReadFontTable(sFontTable, m_Fonts);
  if (m_Fonts.empty()) {
    m_Fonts.emplace_back().FontName("Arial");
    m_Fonts.emplace_back().FontName("Wingdings");
  }
}

void RTFDocument::DocumentText(std::string_view sIn) {
  // The text may be (part of) the previous result, which is discarded below.
  const std::less_equal<const char*> notAfter;
  if (!sIn.empty() && notAfter(m_OutText.data(), sIn.data()) &&
      notAfter(sIn.data(), m_OutText.data() + m_OutText.size())) {
    const std::string own(sIn);
    DocumentText(own);
    return;
  }
  m_OutText.clear();
  m_OutText.shrink_to_fit();
  // Converted markup is rarely much longer than its source; one reservation avoids
  // the copies of repeated growth on long bodies.
  m_OutText.reserve(sIn.size() + sIn.size() / 4 + 64);
  m_OutText += "\\plain\\f";
  AppendNumber(m_OutText, CurFontIndex);
  m_OutText += "\\fs";
  AppendNumber(m_OutText, 2 * static_cast<int64_t>(CurFontSize));
  m_PreviousWritten.reset();
  m_AfterTable = false;
  m_Tags.reset();
  SplitDocumentText(sIn);
  m_PreviousWritten.reset();
  m_Tags.reset();
}

std::unique_ptr<RTFParagraph> RTFDocument::MakeParagraph(std::string_view line) const {
  auto paragraph = std::make_unique<RTFParagraph>();
  paragraph->Fonts = &m_Fonts;
  paragraph->ParagraphText(line);
  return paragraph;
}

// Lines and table blocks are walked by offsets into the one buffer.
void RTFDocument::SplitDocumentText(std::string_view text) {
  ForwardFinder lineEnds(text, kCRLF);
  ForwardFinder brackets(text, "]");
  size_t at = 0;
  for (size_t lineEnd = lineEnds.Find(at); lineEnd != npos; lineEnd = lineEnds.Find(at)) {
    const std::string_view line = text.substr(at, lineEnd - at);
    const size_t table = line.find("[TABLE");
    if (table == npos) {
      ComposeParagraph(MakeParagraph(line));
      at = lineEnd + kCRLF.size();
      continue;
    }
    if (table > 0) {
      auto before = MakeParagraph(line.substr(0, table));
      if (!before->ParagraphRTFText().empty()) ComposeParagraph(std::move(before));
      at += table;
    }
    at = ReadTable(text, at, brackets.Find(at));
  }
  if (at < text.size()) ComposeParagraph(MakeParagraph(text.substr(at)));
}

// `at` is the "[" of "[TABLE"; `headerEnd` the first "]" at or after it (npos if none).
// Returns where the text goes on: after the block, or after its header when the block
// never closes (its lines are then read as ordinary lines).
size_t RTFDocument::ReadTable(std::string_view text, size_t at, size_t headerEnd) {
  constexpr size_t kOpening = 6;  // "[TABLE"
  constexpr size_t kClosing = 8;  // "[/TABLE]"
  const SavedAroundTable saved;
  RTFTable table;
  table.NestLevel(1);
  table.LI = CurLeftIndent;
  if (headerEnd != npos) {
    table.DefaultBorderType(text.substr(at + kOpening, headerEnd - at - kOpening));
    at = headerEnd + 1;
  } else {
    table.DefaultBorderType({});
    at += kOpening;
  }
  if (!m_Tags) m_Tags.emplace(text);
  const size_t end = m_Tags->FindTableEnd(text, at);
  if (end != npos) {
    table.Fonts = &m_Fonts;
    table.TableCode(text.substr(at, end - at), *m_Tags);
    at = std::min(end + kClosing, text.size());
    if (text.substr(at, kCRLF.size()) == kCRLF) at += kCRLF.size();
  }
  ComposeTable(table, text.size() - at);
  return at;
}

void RTFDocument::ComposeParagraph(std::unique_ptr<RTFParagraph> paragraph) {
  if (paragraph->IsFormattingOnly()) {
    m_OutText += paragraph->ParagraphRTFText();
    return;
  }
  if (!m_PreviousWritten || m_AfterTable || !SameParagraphFormat(*paragraph, *m_PreviousWritten)) {
    m_OutText += "\\pard";
    m_OutText += paragraph->ParagraphDefinition();
    m_OutText += ' ';
    m_OutText += paragraph->ParagraphRTFText();
    m_OutText += "\\par";
    m_OutText += kCRLF;
    m_PreviousWritten = std::move(paragraph);
  } else {
    m_OutText += paragraph->ParagraphRTFText();
    m_OutText += "\\par";
    m_OutText += kCRLF;
  }
  m_AfterTable = false;
}

void RTFDocument::ComposeTable(const RTFTable& table, size_t remainingMarkup) {
  const std::string& rtf = table.TableRTFText();
  if (rtf.empty()) return;
  // Tables write about twice their markup: grow once, for the rest of the text as well.
  if (m_OutText.capacity() - m_OutText.size() < rtf.size())
    m_OutText.reserve(m_OutText.size() + rtf.size() + remainingMarkup + remainingMarkup / 4);
  m_OutText += rtf;
  m_AfterTable = true;
}

}  // namespace quillo
