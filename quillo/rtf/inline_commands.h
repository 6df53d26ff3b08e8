// The commands inside a paragraph's text: character flags, fonts, page breaks, keep,
// end of list and moves to the paragraph's tab stops. Internal to RTFParagraph.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quillo/rtf/rtf_font.h"
#include "quillo/rtf/rtf_formatting.h"

namespace quillo {

// Replaces each bracket command of one paragraph's text by its RTF (or drops it);
// other characters pass unchanged. Reads and changes the running formatting state.
class InlineCommandConverter {
 public:
  InlineCommandConverter(const std::vector<RTFTabulator>& tabs, int32_t& nextTab, const RTFFontTable* fonts)
      : m_Tabs(tabs), m_NextTab(nextTab), m_Fonts(fonts) {}

  std::string ConvertInlineCommands(std::string_view text);

 private:
  // `rest` starts with "["; writes the command's RTF and returns its length.
  size_t ConvertCommand(std::string& out, std::string_view rest);
  static size_t SwitchFlag(std::string& out, std::string_view command, bool& flag, bool on,
                           std::string_view word);
  size_t ChangeFontSize(std::string& out, std::string_view rest);
  size_t ChangeFontFace(std::string& out, std::string_view rest);
  void MoveToTab(std::string& out, std::string_view argument);
  void SelectFont(std::string_view name);
  static void AppendFontRun(std::string& out);

  const std::vector<RTFTabulator>& m_Tabs;
  int32_t& m_NextTab;
  const RTFFontTable* m_Fonts;
};

}  // namespace quillo
