// Paragraph-level formatting values and tab stops, and the RTF words they write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillo {

// Alignment codes of RTFFormatting::align and of CurAlign.
enum : int16_t { kAlignNone = 0, kAlignCentre = 1, kAlignRight = 2, kAlignLeft = 3, kAlignJustify = 4 };

// The paragraph formatting of one RTFParagraph. Stores values unchanged; lengths in mm.
class RTFFormatting {
 public:
  int16_t SpaceAfter() const { return m_SpaceAfter; }
  void SpaceAfter(int16_t iValue) { m_SpaceAfter = iValue; }
  int16_t SpaceBefor() const { return m_SpaceBefor; }
  void SpaceBefor(int16_t iValue) { m_SpaceBefor = iValue; }
  bool Keep() const { return m_Keep; }
  void Keep(bool bValue) { m_Keep = bValue; }
  bool KeepWithNext() const { return m_KeepWithNext; }
  void KeepWithNext(bool bValue) { m_KeepWithNext = bValue; }
  int16_t align() const { return m_align; }
  void align(int16_t ialign) { m_align = ialign; }
  const std::string& LeadingChar() const { return m_LeadingChar; }
  void LeadingChar(std::string_view sChar) { m_LeadingChar = sChar; }
  int16_t LeftIndent() const { return m_LeftIndent; }
  void LeftIndent(int16_t iIndent) { m_LeftIndent = iIndent; }
  int16_t RightIndent() const { return m_RightIndent; }
  void RightIndent(int16_t iIndent) { m_RightIndent = iIndent; }
  int16_t FirstIndent() const { return m_FirstIndent; }
  void FirstIndent(int16_t iIndent) { m_FirstIndent = iIndent; }

 private:
  int16_t m_SpaceAfter = 0;
  int16_t m_SpaceBefor = 0;
  bool m_Keep = false;
  bool m_KeepWithNext = false;
  int16_t m_align = kAlignNone;
  std::string m_LeadingChar;
  int16_t m_LeftIndent = 0;
  int16_t m_RightIndent = 0;
  int16_t m_FirstIndent = 0;
};

// One tab stop. m_Tabalign: 0 left, 1 right, 2 centred, 3 left (added by a list
// paragraph at its hanging indent), 4 decimal. m_TabChar: the leader as written.
class RTFTabulator {
 public:
  int16_t m_Tabalign = 0;
  std::string m_TabChar;

  int32_t TabPosition() const { return m_TabPosition; }
  void TabPosition(int32_t lPositionMM);
  int32_t TabTwipsPosition() const { return m_TabTwipsPosition; }

 private:
  int32_t m_TabPosition = 0;
  int32_t m_TabTwipsPosition = 0;
};

// "\qc", "\qr", "\ql", "\qj" or nothing.
std::string_view AlignmentWord(int16_t iAlign);

// Alignment word, leader word and "\tx" position of one tab stop.
void AppendTabStopWords(std::string& out, const RTFTabulator& tab);

}  // namespace quillo
