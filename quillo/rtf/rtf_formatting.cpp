#include "quillo/rtf/rtf_formatting.h"

#include "quillo/rtf/units.h"

namespace quillo {

void RTFTabulator::TabPosition(int32_t lPositionMM) {
  m_TabPosition = lPositionMM;
  m_TabTwipsPosition = TwipsFromMM(lPositionMM);
}

std::string_view AlignmentWord(int16_t iAlign) {
  switch (iAlign) {
    case kAlignCentre:
      return "\\qc";
    case kAlignRight:
      return "\\qr";
    case kAlignLeft:
      return "\\ql";
    case kAlignJustify:
      return "\\qj";
    default:
      return {};
  }
}

namespace {

std::string_view TabAlignmentWord(int16_t iTabalign) {
  switch (iTabalign) {
    case 1:
      return "\\tqr";
    case 2:
      return "\\tqc";
    case 4:
      return "\\tqdec";
    default:
      return {};
  }
}

std::string_view LeaderWord(const std::string& sLeader) {
  if (sLeader == "D" || sLeader == "." || sLeader == "d") return "\\tldot";
  if (sLeader == "_") return "\\tlul";
  if (sLeader == "-") return "\\tlhyph";
  return {};
}

}  // namespace

void AppendTabStopWords(std::string& out, const RTFTabulator& tab) {
  out += TabAlignmentWord(tab.m_Tabalign);
  out += LeaderWord(tab.m_TabChar);
  out += "\\tx";
  AppendNumber(out, tab.TabTwipsPosition());
}

}  // namespace quillo
