// Converts whole markup texts (body, header or footer) into RTF.
#pragma once

#include <string>
#include <string_view>

#include "quillo/rtf/rtf_font.h"

namespace quillo {

// Owns the font table (shared by reference with every paragraph and table it makes).
// Order of calls: CreateFontTable once; then, per text, ResetFormatting(),
// DocumentText(text), DocumentRTFText(). Each DocumentText discards the previous result.
class RTFDocument {
 public:
  // Appends the fonts "\f0", "\f1", ... of the page set-up's "\fonttbl"; when none is
  // found, the table becomes "Arial", "Wingdings".
  void CreateFontTable(std::string_view sFontTable);

  // Converts the text at once, reading and changing the running formatting state.
  void DocumentText(std::string_view sIn);

  const std::string& DocumentRTFText() const { return m_OutText; }
  const RTFFontTable& Fonts() const { return m_Fonts; }

 private:
  RTFFontTable m_Fonts;
  std::string m_OutText;
};

}  // namespace quillo
