/*
 * Applies character and paragraph formatting words to the current group's state. characterWord
 * handles the basic words itself, sends any word beginning with "ul" to underlineWord, and passes
 * the rest first to effectWord and then to fontRangeWord. paragraphWord handles alignment,
 * indents, spacing, tabs and table flags, and passes the rest to frames_. Tab stops are built in
 * two steps: \tqr, \tldot and similar words set a pending kind and leader, and \tx commits a stop
 * with them and then resets them.
 */
#include "rtf/reader.h"

namespace quillo::engine {

bool RtfReader::characterWord(std::string_view w, int p, bool has) {
  CharFormat& chr = state().chr;
  // on is true for a bare word or a nonzero parameter, so \b0 turns bold off.
  const bool on = !has || p != 0;
  if (w == "plain") {
    const CharFormat inField = chr;  // \plain inside a field result stays part of the field
    // While replaying_ is set, \plain ignores the style and resets to the default font only.
    const Style* style = replaying_ ? nullptr : styles_.find(StyleKind::Paragraph, state().style);
    chr = style != nullptr ? style->givenChr : CharFormat{doc_.defaultFont};
    chr.field = inField.field;
    chr.link = inField.link;
    state().charShading = 0;
    state().charPattern = state().charFill = kAutoColor;
    // \plain also clears character shading and the alternate range fonts, so later high or
    // double-byte characters use the run font.
    state().highFont = state().doubleByteFont = -1;
  } else if (w == "f")
    chr.font = p;
  else if (w == "fs")
    chr.halfPoints = std::clamp(has ? p : 24, 2, kMaxHalfPoints);
  else if (w == "b")
    chr.bold = on;
  else if (w == "i")
    chr.italic = on;
  else if (w.substr(0, 2) == "ul")
    return underlineWord(w.substr(2), on);
  else if (w == "cf")
    chr.color = doc_.color(p, kAutoColor);
  else if (w == "cb" || w == "highlight")
    chr.background = doc_.color(p, kAutoColor);
  else if (w == "chcbpat" || w == "chcfpat" || w == "chshdng")
    charShading(w, p);
  else
    return effectWord(w, p, has) || fontRangeWord(w, p);
  return true;
}

bool RtfReader::underlineWord(std::string_view kind, bool on) {
  static constexpr std::pair<std::string_view, Underline> kKinds[] = {
      {"", kUnderlineSingle},        {"d", kUnderlineDotted},        {"dash", kUnderlineDashed},
      {"dashd", kUnderlineDashed},   {"dashdd", kUnderlineDashed},   {"ldash", kUnderlineDashed},
      {"db", kUnderlineDouble},      {"w", kUnderlineWords},         {"th", kUnderlineThick},
      {"thd", kUnderlineThick},      {"thdash", kUnderlineThick},    {"thdashd", kUnderlineThick},
      {"thdashdd", kUnderlineThick}, {"thldash", kUnderlineThick},   {"wave", kUnderlineSingle},
      {"hwave", kUnderlineThick},    {"uldbwave", kUnderlineDouble}, {"none", kUnderlineNone}};
  for (const auto& [name, style] : kKinds) {
    if (name != kind) continue;
    // A zero parameter clears the underline whatever the kind.
    state().chr.underline = on ? style : kUnderlineNone;
    return true;
  }
  return false;
}

void RtfReader::charShading(std::string_view w, int p) {
  GroupState& s = state();
  if (w == "chcbpat")
    s.charFill = doc_.color(p, kAutoColor);
  else if (w == "chcfpat")
    s.charPattern = doc_.color(p, kAutoColor);
  else
    s.charShading = std::clamp(p, 0, 10000);
  // With no shading percentage, the background is just the fill color, or auto.
  if (s.charShading == 0) {
    s.chr.background = s.charFill;
    return;
  }
  // The pattern color, black by default, is mixed over the fill, white by default, in the
  // proportion charShading/10000 per channel with rounding. For example, 2500 of black over white
  // gives (255*7500+5000)/10000 = 191 per channel, which is 0xBFBFBF.
  const Rgb front = s.charPattern == kAutoColor ? kBlack : s.charPattern;
  const Rgb back = s.charFill == kAutoColor ? 0xFFFFFF : s.charFill;
  Rgb mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const auto f = static_cast<int>((front >> shift) & 0xFF), b = static_cast<int>((back >> shift) & 0xFF);
    mixed |= static_cast<Rgb>((f * s.charShading + b * (10000 - s.charShading) + 5000) / 10000) << shift;
  }
  s.chr.background = mixed;
}

// \expnd is clamped first and then multiplied by 5, which keeps the result within ±kMaxExpand. For
// example, \expnd4 stores 20, the same value as \expndtw20.
bool RtfReader::effectWord(std::string_view w, int p, bool has) {
  CharFormat& chr = state().chr;
  const bool on = !has || p != 0;
  if (w == "super" || w == "sub") {
    chr.script = w == "super" ? Script::Super : Script::Sub;
    chr.raise = 0;
  } else if (w == "nosupersub") {
    chr.script = Script::Normal;
    chr.raise = 0;
  } else if (w == "up" || w == "dn") {
    // With no parameter the amount is 6. \dn negates it. Setting a raise clears super or
    // subscript, and the reverse also holds.
    const int amount = std::clamp(has ? p : 6, -kMaxRaise, kMaxRaise);
    chr.raise = static_cast<int16_t>(w == "up" ? amount : -amount);
    chr.script = Script::Normal;
  } else if (w == "strike")
    chr.strike = on ? Strike::Single : Strike::None;
  else if (w == "striked")
    chr.strike = on ? Strike::Double : Strike::None;
  else if (w == "caps")
    chr.caps = on ? Caps::All : Caps::None;
  else if (w == "scaps")
    chr.caps = on ? Caps::Small : Caps::None;
  else if (w == "expnd")
    chr.expand = static_cast<int16_t>(std::clamp(p, -kMaxExpand / 5, kMaxExpand / 5) * 5);
  else if (w == "expndtw")
    chr.expand = static_cast<int16_t>(std::clamp(p, -kMaxExpand, kMaxExpand));
  else if (w == "v")
    chr.hidden = on;
  else if (w == "kerning")
    chr.kerning = static_cast<int16_t>(std::clamp(p, 0, 32767));
  else if (w == "lang")
    chr.language = static_cast<int16_t>(std::clamp(p, 0, 32767));
  else
    return false;
  return true;
}

bool RtfReader::paragraphWord(std::string_view w, int p) {
  GroupState& s = state();
  ParaFormat& para = s.para;
  // \pard resets the paragraph to the Normal style's format, or to a default one while replaying.
  if (w == "pard") {
    // A paragraph that names no style is in the Normal style.
    const Style* normal = replaying_ ? nullptr : styles_.find(StyleKind::Paragraph, 0);
    para = normal != nullptr ? normal->givenPara : ParaFormat{};
    if (!replaying_) s.style = 0;
    // A paragraph border side does not survive \pard, so later brdr words cannot edit the new
    // paragraph's frame.
    if (side_ >= BorderSide::ParaLeft && side_ <= BorderSide::ParaBetween) side_ = BorderSide::None;
    // The indent flags are cleared so that labelParagraph may again apply list-level indents.
    s.leftIndentSet = false;
    s.firstIndentSet = false;
    s.inTable = false;
    s.nesting = 0;
    tabKind_ = TabKind::Left;
    tabLeader_ = TabLeader::None;
    frames_.reset();
  } else if (w == "ql")
    para.alignment = Alignment::Left;
  else if (w == "qc")
    para.alignment = Alignment::Center;
  else if (w == "qr")
    para.alignment = Alignment::Right;
  else if (w == "qj")
    para.alignment = Alignment::Justify;
  else if (w == "li" || w == "lin") {
    // Marking the indent as set stops a list level's indent from overriding it.
    para.leftIndent = clampLength(p);
    s.leftIndentSet = true;
  } else if (w == "ri" || w == "rin")
    para.rightIndent = clampLength(p);
  else if (w == "fi") {
    para.firstIndent = clampLength(p);
    s.firstIndentSet = true;
  } else if (w == "ls")
    para.list = std::clamp(p, 0, kMaxListNumber);
  else if (w == "ilvl")
    para.listLevel = std::clamp(p, 0, kListLevels - 1);
  else if (w == "sb")
    para.spaceBefore = std::clamp(p, 0, kMaxLength);
  else if (w == "sa")
    para.spaceAfter = std::clamp(p, 0, kMaxLength);
  else if (w == "sl")
    para.lineSpacing = clampLength(p);
  else if (w == "slmult")
    para.lineMultiple = p != 0;
  else if (w == "keep")
    para.keep = true;
  else if (w == "keepn")
    para.keepNext = true;
  else if (w == "contextualspace")
    para.contextualSpace = true;
  else if (w == "hyphpar")
    para.hyphenate = p != 0;
  else if (w == "widctlpar")
    para.widowControl = true;
  else if (w == "nowidctlpar")
    para.widowControl = false;
  else if (w == "pagebb")
    para.pageBreakBefore = true;
  else if (w == "tqr")
    tabKind_ = TabKind::Right;
  else if (w == "tqc")
    tabKind_ = TabKind::Center;
  else if (w == "tqdec")
    tabKind_ = TabKind::Decimal;
  else if (w == "tldot")
    tabLeader_ = TabLeader::Dots;
  else if (w == "tlul" || w == "tlth")
    tabLeader_ = TabLeader::Underline;
  else if (w == "tlhyph")
    tabLeader_ = TabLeader::Hyphens;
  else if (w == "tx")
    addTab(p);
  else if (w == "tb")
    resetPendingTab();
  else if (w == "intbl")
    s.inTable = true;
  else if (w == "itap")
    s.nesting = std::clamp(p, 0, kMaxTableNesting);
  else
    return frames_.word(w, p);
  return true;
}

// Stops past kMaxTabStops are dropped, but the pending kind and leader are reset either way.
void RtfReader::addTab(int position) {
  std::vector<TabStop>& tabs = state().para.tabs;
  if (tabs.size() < kMaxTabStops) tabs.push_back(TabStop{clampLength(position), tabKind_, tabLeader_});
  resetPendingTab();
}

void RtfReader::resetPendingTab() {
  tabKind_ = TabKind::Left;
  tabLeader_ = TabLeader::None;
}

}  // namespace quillo::engine
