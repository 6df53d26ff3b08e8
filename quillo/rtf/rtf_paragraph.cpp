#include "quillo/rtf/rtf_paragraph.h"

#include <algorithm>
#include <limits>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/inline_commands.h"
#include "quillo/rtf/markup_arguments.h"
#include "quillo/rtf/units.h"

namespace quillo {
namespace {

constexpr size_t kMaxTabStops = std::numeric_limits<int16_t>::max();
constexpr std::string_view kNotFound{};
constexpr size_t kTabPositions = size_t{std::numeric_limits<int16_t>::max()} + 1;

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return kNotFound;
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AppendTwips(std::string& out, std::string_view word, int32_t lMM) {
  out += word;
  AppendNumber(out, TwipsFromMM(lMM));
}

}  // namespace

// Where the paragraph-level commands stand, found in one pass over the line: each is
// looked up by its last occurrence, tab stops by every occurrence.
struct RTFParagraph::CommandPositions {
  static constexpr size_t npos = std::string_view::npos;
  size_t lastAlign = npos;                                                       // "[A"
  size_t lastLeadingChar = npos, lastFirstIndent = npos, lastLeftIndent = npos;  // after "[LC", "[FI", "[LI"
  size_t lastBlockWidth = npos, lastRightIndent = npos;                          // after "[BW", "[RI"
  bool dashList = false;                                                         // "[-]"
  bool keep = false;                                                             // "[KEEP]"
  std::vector<size_t> tabs;                                                      // after each "[TAB"

  explicit CommandPositions(std::string_view text) {
    for (size_t at = text.find('['); at != npos; at = text.find('[', at + 1)) {
      const std::string_view head = text.substr(at + 1, 5);
      if (head.starts_with('A'))
        lastAlign = at;
      else if (head.starts_with("LC"))
        lastLeadingChar = at + 3;
      else if (head.starts_with("FI"))
        lastFirstIndent = at + 3;
      else if (head.starts_with("LI"))
        lastLeftIndent = at + 3;
      else if (head.starts_with("BW"))
        lastBlockWidth = at + 3;
      else if (head.starts_with("RI"))
        lastRightIndent = at + 3;
      else if (head.starts_with("TAB"))
        tabs.push_back(at + 4);
      else if (head.starts_with("-]"))
        dashList = true;
      else if (head == "KEEP]")
        keep = true;
    }
  }
};

void RTFParagraph::ParagraphText(std::string_view sIn) {
  m_Text.assign(sIn);
  m_Formatting = RTFFormatting();
  m_Tabs.clear();
  m_TabTaken.clear();

  const CommandPositions at(m_Text);
  m_Formatting.Keep(at.keep || CurKeep);
  m_Formatting.FirstIndent(ClampToInt16(CurFirstIndent));
  m_Formatting.LeadingChar(CurLeadingChar);
  m_Formatting.LeftIndent(ClampToInt16(CurLeftIndent));
  m_Formatting.RightIndent(ClampToInt16(CurRightIndent));
  m_Formatting.align(CurAlign);

  ApplyAlignment(at);
  ApplyLeadingChar(at);
  ApplyIndents(at);
  CollectTabStops(at);
  ConvertParagraphText();

  m_Formatting.KeepWithNext(CurKeep);
  BuildParagraphDefinition();
}

void RTFParagraph::ConvertParagraphText() {
  // Before the text is converted a list paragraph takes its hanging indent and adds its
  // tab stop there, which the tab moves inside the text then see.
  ApplyListIndent();
  m_NextTab = 1;

  InlineCommandConverter converter(m_Tabs, m_NextTab, Fonts);
  std::string converted = converter.ConvertInlineCommands(m_Text);
  if (m_Formatting.LeadingChar().empty()) {
    m_RTFText = std::move(converted);
  } else {
    m_RTFText = LeadingCharPrefix();
    m_RTFText += ' ';
    m_RTFText += converted;
  }
}

void RTFParagraph::ApplyAlignment(const CommandPositions& at) {
  if (at.lastAlign != CommandPositions::npos) {
    const std::string_view head = std::string_view(m_Text).substr(at.lastAlign, 4);
    if (head == "[AC]")
      CurAlign = kAlignCentre;
    else if (head == "[AR]")
      CurAlign = kAlignRight;
    else if (head == "[AL]")
      CurAlign = kAlignLeft;
    else if (head == "[AJ]")
      CurAlign = kAlignJustify;
  }
  m_Formatting.align(CurAlign);
}

void RTFParagraph::ApplyLeadingChar(const CommandPositions& at) {
  if (at.lastLeadingChar != CommandPositions::npos) {
    CurLeftIndent = 0;
    CurLeadingChar = TrimBlanks(ArgumentUpToBracket(m_Text, at.lastLeadingChar));
    m_Formatting.LeadingChar(CurLeadingChar);
  }
  if (at.dashList) {
    CurLeadingChar = "-";
    m_Formatting.LeadingChar("-");
  }
}

void RTFParagraph::ApplyIndents(const CommandPositions& at) {
  size_t after = at.lastFirstIndent;
  if (after != std::string::npos) {
    if (const auto value = CollectSignedDigits(ArgumentUpToBracket(m_Text, after))) {
      m_Formatting.FirstIndent(*value);
      CurFirstIndent = *value;
    }
  }
  after = at.lastLeftIndent;
  if (after != std::string::npos) {
    if (const auto value = CollectSignedDigits(ArgumentUpToBracket(m_Text, after))) {
      m_Formatting.LeftIndent(*value);
      CurLeftIndent = *value;
    }
  }
  after = at.lastBlockWidth;
  if (after != std::string::npos) {
    if (const auto width = CollectDigits(ArgumentUpToBracket(m_Text, after))) {
      // A block w mm wide on a 180 mm line; 0 switches the right indent off.
      const int16_t right = *width == 0 ? int16_t{0} : ClampToInt16(180 - int32_t{*width});
      m_Formatting.RightIndent(right);
      CurRightIndent = right;
    }
  }
  after = at.lastRightIndent;
  if (after != std::string::npos) {
    if (const auto value = CollectDigits(ArgumentUpToBracket(m_Text, after))) {
      m_Formatting.RightIndent(*value);
      CurRightIndent = *value;
    }
  }
}

void RTFParagraph::CollectTabStops(const CommandPositions& at) {
  const std::string_view text = m_Text;
  const std::vector<std::optional<int16_t>> positions = CollectDigitsOfArguments(text, at.tabs);
  for (size_t i = 0; i < at.tabs.size(); ++i) AddTabStop(text.substr(at.tabs[i], 2), positions[i]);
}

// `head` is up to two characters after "[TAB", `position` the digits of its argument. A
// second stop at a position already taken is dropped, whatever its alignment or leader:
// a paragraph holds one stop per position.
void RTFParagraph::AddTabStop(std::string_view head, std::optional<int16_t> position) {
  RTFTabulator tab;
  if (!head.empty()) {
    switch (head[0]) {
      case 'R':
        tab.m_Tabalign = 1;
        break;
      case 'C':
        tab.m_Tabalign = 2;
        break;
      case 'N':
        tab.m_Tabalign = 4;
        break;
      default:
        break;
    }
  }
  if (head.size() > 1 && !(head[1] >= '0' && head[1] <= '9')) tab.m_TabChar = head.substr(1, 1);
  if (position) tab.TabPosition(*position);

  if (HasTabAt(tab.TabPosition()) || m_Tabs.size() >= kMaxTabStops) return;
  m_Tabs.push_back(std::move(tab));
  NoteTabTaken(m_Tabs.back().TabPosition());
}

// Positions are 0..32767 (clamped digits, or a list indent of at least 3 mm); past a
// few stops a bitmap keeps a line of thousands of "[TAB" commands linear.
bool RTFParagraph::HasTabAt(int32_t lPositionMM) const {
  if (!m_TabTaken.empty())
    return lPositionMM >= 0 && static_cast<size_t>(lPositionMM) < m_TabTaken.size() &&
           m_TabTaken[static_cast<size_t>(lPositionMM)];
  return std::any_of(m_Tabs.begin(), m_Tabs.end(),
                     [lPositionMM](const RTFTabulator& tab) { return tab.TabPosition() == lPositionMM; });
}

void RTFParagraph::NoteTabTaken(int32_t lPositionMM) {
  constexpr size_t kLinearSearchLimit = 16;
  if (m_TabTaken.empty() && m_Tabs.size() > kLinearSearchLimit) {
    m_TabTaken.assign(kTabPositions, false);
    for (const RTFTabulator& tab : m_Tabs) NoteTabTaken(tab.TabPosition());
  }
  if (lPositionMM >= 0 && static_cast<size_t>(lPositionMM) < m_TabTaken.size())
    m_TabTaken[static_cast<size_t>(lPositionMM)] = true;
}

const RTFTabulator* RTFParagraph::Tabulator(int16_t iIndex) const {
  if (iIndex < 1 || iIndex > TabCount()) return nullptr;
  return &m_Tabs[static_cast<size_t>(iIndex - 1)];
}

const std::string& RTFParagraph::ParagraphDefinition() {
  BuildParagraphDefinition();
  return m_Definition;
}

void RTFParagraph::BuildParagraphDefinition() {
  RTFFormatting& f = m_Formatting;
  std::string& out = m_Definition;
  out.clear();
  if (!f.LeadingChar().empty()) {
    ApplyListIndent();
    out += f.LeadingChar() == "-" ? "\\fi-170" : "\\fi-283";
  } else if (f.FirstIndent() > 0) {
    if (f.FirstIndent() < f.LeftIndent())
      AppendTwips(out, "\\fi-", f.LeftIndent() - f.FirstIndent());
    else
      AppendTwips(out, "\\fi", f.FirstIndent() - f.LeftIndent());
  }
  if (f.LeftIndent() != 0) AppendTwips(out, "\\li", f.LeftIndent());
  if (f.RightIndent() > 0) AppendTwips(out, "\\ri", f.RightIndent());
  out += AlignmentWord(f.align());
  if (f.SpaceAfter() > 0) AppendTwips(out, "\\sa", f.SpaceAfter());
  if (f.SpaceBefor() > 0) AppendTwips(out, "\\sb", f.SpaceBefor());
  for (const RTFTabulator& tab : m_Tabs) AppendTabStopWords(out, tab);
  if (f.Keep()) out += "\\keep";
  if (f.KeepWithNext()) out += "\\keepn";
}

// A list paragraph's text starts at its hanging indent: 3 mm for "-", 5 mm otherwise,
// or more when the left indent is larger; a tab stop stands there.
void RTFParagraph::ApplyListIndent() {
  const std::string& bullet = m_Formatting.LeadingChar();
  if (bullet.empty()) return;
  const int16_t hanging = bullet == "-" ? 3 : 5;
  if (m_Formatting.LeftIndent() < hanging) m_Formatting.LeftIndent(hanging);
  AddHangingIndentTab();
}

void RTFParagraph::AddHangingIndentTab() {
  const int16_t indent = m_Formatting.LeftIndent();
  if (HasTabAt(indent) || m_Tabs.size() >= kMaxTabStops) return;
  RTFTabulator tab;
  tab.m_Tabalign = 3;
  tab.TabPosition(indent);
  const auto later = std::find_if(m_Tabs.begin(), m_Tabs.end(),
                                  [indent](const RTFTabulator& t) { return t.TabPosition() > indent; });
  m_Tabs.insert(later, std::move(tab));
  NoteTabTaken(indent);
}

std::string RTFParagraph::LeadingCharPrefix() const {
  const std::string& bullet = m_Formatting.LeadingChar();
  std::string prefix;
  const bool symbol = bullet != "-";
  if (symbol) {
    prefix += "\\plain\\f1\\fs";
    AppendNumber(prefix, 2 * static_cast<int64_t>(CurFontSize));
    prefix += ' ';
  }
  prefix += bullet;
  if (symbol) {
    prefix += "\\plain\\f";
    AppendNumber(prefix, CurFontIndex);
    prefix += "\\fs";
    AppendNumber(prefix, 2 * static_cast<int64_t>(CurFontSize));
  }
  prefix += "\\tab";
  return prefix;
}

bool RTFParagraph::IsFormattingOnly() const {
  const std::string_view text = m_Text;
  if (text.empty()) return false;
  size_t at = 0;
  while (at < text.size()) {
    // Text before, between or after the commands makes it a normal paragraph.
    if (text[at] != '[') return false;
    const size_t close = text.find(']', at);
    if (close == std::string_view::npos) return false;
    at = close + 1;
  }
  return true;
}

}  // namespace quillo
