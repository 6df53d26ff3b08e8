#include "quillo/rtf/formatting_state.h"

namespace quillo {

void ResetFormatting() {
  CurFontIndex = 0;
  CurFontSize = 9;
  CurRightIndent = 0;
  CurLeftIndent = 0;
  CurFirstIndent = 0;
  CurLeadingChar.clear();
  CurBold = false;
  CurItalic = false;
  CurUnderline = false;
  CurKeep = false;
  CurAlign = 0;
}

bool SameParagraphFormat(const RTFParagraph&, const RTFParagraph&) { return false; }

}  // namespace quillo
