// One line of markup (a paragraph of a text or of a table cell) converted to RTF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quillo/rtf/rtf_font.h"
#include "quillo/rtf/rtf_formatting.h"

namespace quillo {

// Owns its formatting and tab stops; the font table belongs to the document.
// Order of calls: set Fonts, set ParagraphText (converts at once with the running
// formatting state and changes it), then read IsFormattingOnly, ParagraphDefinition
// (the words after "\pard"), ParagraphRTFText. Table cells may change
// Formatting().SpaceBefor/SpaceAfter before reading the definition.
class RTFParagraph {
 public:
  const RTFFontTable* Fonts = nullptr;

  const std::string& ParagraphText() const { return m_Text; }
  void ParagraphText(std::string_view sIn);

  const std::string& ParagraphRTFText() const { return m_RTFText; }

  // Rebuilt from the current formatting and tab stops on every read.
  const std::string& ParagraphDefinition();

  RTFFormatting& Formatting() { return m_Formatting; }
  const RTFFormatting& Formatting() const { return m_Formatting; }

  int16_t TabCount() const { return static_cast<int16_t>(m_Tabs.size()); }
  // 1-based; nullptr outside 1..TabCount.
  const RTFTabulator* Tabulator(int16_t iIndex) const;

  // True for a line made only of bracket commands; false for an empty line.
  bool IsFormattingOnly() const;

 private:
  struct CommandPositions;
  void ConvertParagraphText();
  void ApplyAlignment(const CommandPositions& at);
  void ApplyLeadingChar(const CommandPositions& at);
  void ApplyIndents(const CommandPositions& at);
  void CollectTabStops(const CommandPositions& at);
  void ApplyListIndent();
  void AddTabStop(std::string_view head, std::optional<int16_t> position);
  bool HasTabAt(int32_t lPositionMM) const;
  void NoteTabTaken(int32_t lPositionMM);
  void BuildParagraphDefinition();
  void AddHangingIndentTab();
  std::string LeadingCharPrefix() const;

  RTFFormatting m_Formatting;
  std::vector<RTFTabulator> m_Tabs;
  std::vector<bool> m_TabTaken;  // by position, once the list is long
  std::string m_Text;
  std::string m_RTFText;
  std::string m_Definition;
  int32_t m_NextTab = 1;
};

}  // namespace quillo
