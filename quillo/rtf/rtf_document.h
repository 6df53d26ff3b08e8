// Converts whole markup texts (body, header or footer) into RTF.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "quillo/rtf/rtf_font.h"
#include "quillo/rtf/table_tags.h"

namespace quillo {

class RTFParagraph;
class RTFTable;
class TableTagIndex;

// Owns the font table (shared by reference with every paragraph and table it makes).
// Order of calls: CreateFontTable once; then, per text, ResetFormatting(),
// DocumentText(text), DocumentRTFText(). Each DocumentText discards the previous result.
class RTFDocument {
 public:
  RTFDocument();
  ~RTFDocument();
  RTFDocument(const RTFDocument&) = delete;
  RTFDocument& operator=(const RTFDocument&) = delete;

  // Appends the fonts "\f0", "\f1", ... of the page set-up's "\fonttbl"; when none is
  // found, the table becomes "Arial", "Wingdings".
  void CreateFontTable(std::string_view sFontTable);

  // Converts the text at once, reading and changing the running formatting state.
  // Lines end with CR LF; a line holding "[TABLE" starts a table block.
  void DocumentText(std::string_view sIn);

  const std::string& DocumentRTFText() const { return m_OutText; }
  const RTFFontTable& Fonts() const { return m_Fonts; }

 private:
  void SplitDocumentText(std::string_view text);
  size_t ReadTable(std::string_view text, size_t at, size_t headerEnd);
  std::unique_ptr<RTFParagraph> MakeParagraph(std::string_view line) const;
  void ComposeParagraph(std::unique_ptr<RTFParagraph> paragraph);
  void ComposeTable(const RTFTable& table, size_t remainingMarkup);

  RTFFontTable m_Fonts;
  std::string m_OutText;
  // Composition runs while the text is split, one element at a time, so a long body
  // never holds more than the paragraph that opened the current run of equal format.
  std::unique_ptr<RTFParagraph> m_PreviousWritten;
  bool m_AfterTable = false;
  std::optional<TableTagIndex> m_Tags;  // built when the first table block appears
};

}  // namespace quillo
