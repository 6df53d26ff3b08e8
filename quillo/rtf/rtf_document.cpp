#include "quillo/rtf/rtf_document.h"

#include "quillo/rtf/formatting_state.h"

namespace quillo {

void RTFDocument::CreateFontTable(std::string_view) {
  if (m_Fonts.empty()) {
    m_Fonts.emplace_back().FontName("Arial");
    m_Fonts.emplace_back().FontName("Wingdings");
  }
}

void RTFDocument::DocumentText(std::string_view sIn) {
  m_OutText = "\\plain\\f" + std::to_string(CurFontIndex) + "\\fs" + std::to_string(2 * CurFontSize);
  m_OutText.append(sIn);
}

}  // namespace quillo
