#include "quillo/rtf/formatting_state.h"

#include "quillo/rtf/rtf_paragraph.h"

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

bool SameParagraphFormat(const RTFParagraph& p, const RTFParagraph& q) {
  const RTFFormatting& a = p.Formatting();
  const RTFFormatting& b = q.Formatting();
  if (a.align() != b.align() || a.FirstIndent() != b.FirstIndent() || a.Keep() != b.Keep() ||
      a.KeepWithNext() != b.KeepWithNext() || a.LeadingChar() != b.LeadingChar() ||
      a.LeftIndent() != b.LeftIndent() || a.RightIndent() != b.RightIndent() ||
      a.SpaceAfter() != b.SpaceAfter() || a.SpaceBefor() != b.SpaceBefor() || p.TabCount() != q.TabCount())
    return false;
  for (int32_t i = 1; i <= p.TabCount(); ++i) {
    const RTFTabulator& s = *p.Tabulator(static_cast<int16_t>(i));
    const RTFTabulator& t = *q.Tabulator(static_cast<int16_t>(i));
    if (s.TabPosition() != t.TabPosition() || s.m_Tabalign != t.m_Tabalign || s.m_TabChar != t.m_TabChar)
      return false;
  }
  return true;
}

}  // namespace quillo
