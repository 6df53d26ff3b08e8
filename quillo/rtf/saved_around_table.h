// Internal to the table readers of the document and of cells.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "quillo/rtf/formatting_state.h"

namespace quillo {

// The part of the running state that a table must not inherit from the text around it
// and must not leave behind. The leading character is moved, not copied: a long one
// would otherwise be copied twice for every table that follows it.
class SavedAroundTable {
 public:
  SavedAroundTable()
      : m_LeftIndent(CurLeftIndent),
        m_RightIndent(CurRightIndent),
        m_FirstIndent(CurFirstIndent),
        m_LeadingChar(std::move(CurLeadingChar)),
        m_Bold(CurBold),
        m_Italic(CurItalic),
        m_Underline(CurUnderline) {
    CurFirstIndent = 0;
    CurRightIndent = 0;
    CurLeadingChar.clear();
  }
  ~SavedAroundTable() {
    CurLeftIndent = m_LeftIndent;
    CurRightIndent = m_RightIndent;
    CurFirstIndent = m_FirstIndent;
    CurLeadingChar = std::move(m_LeadingChar);
    CurBold = m_Bold;
    CurItalic = m_Italic;
    CurUnderline = m_Underline;
  }
  SavedAroundTable(const SavedAroundTable&) = delete;
  SavedAroundTable& operator=(const SavedAroundTable&) = delete;

 private:
  int32_t m_LeftIndent, m_RightIndent, m_FirstIndent;
  std::string m_LeadingChar;
  bool m_Bold, m_Italic, m_Underline;
};

}  // namespace quillo
