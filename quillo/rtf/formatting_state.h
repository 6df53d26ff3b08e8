// The running formatting state: what one paragraph leaves in force for the next ones
// while one text (header, footer or body) is converted. One set for the whole process;
// the driver calls ResetFormatting() immediately before each text it converts.
#pragma once

#include <cstdint>
#include <string>

namespace quillo {

class RTFParagraph;

inline int32_t CurFontIndex = 0;    // RTF font number in use
inline int32_t CurFontSize = 9;     // points
inline int32_t CurRightIndent = 0;  // mm
inline int32_t CurLeftIndent = 0;   // mm
inline int32_t CurFirstIndent = 0;  // mm
inline std::string CurLeadingChar;  // bullet of list paragraphs, empty for none
inline bool CurBold = false;        // what the RTF written so far has switched on
inline bool CurItalic = false;
inline bool CurUnderline = false;
inline bool CurKeep = false;  // inside a "[KEEP]" block
inline int16_t CurAlign = 0;  // 0 none, 1 centre, 2 right, 3 left, 4 justify

// Sets every variable above back to its start value.
void ResetFormatting();

// True when both paragraphs have identical paragraph formatting and tab stops
// (compared by index), so the second can be written without "\pard" and its definition.
bool SameParagraphFormat(const RTFParagraph& p, const RTFParagraph& q);

}  // namespace quillo
