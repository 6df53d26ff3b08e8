#include "quillo/rtf/inline_commands.h"

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/markup_arguments.h"
#include "quillo/rtf/units.h"

namespace quillo {
namespace {

// Length of a command that ends at the first "]" at or after `from` (0-based); one
// without a "]" runs to the end of the text.
size_t LengthUpToBracket(std::string_view rest, size_t from) {
  const size_t close = rest.find(']', from);
  return close == std::string_view::npos ? rest.size() : close + 1;
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// Commands with an argument: a head ("[FS", "[TAB") and the argument up to "]".
constexpr size_t kHeadLength = 3;
constexpr std::string_view kTabHead = "[TAB";

// Commands without an argument, consumed whole.
constexpr std::string_view kFormFeed = "[FF]";
constexpr std::string_view kPageBreak = "[PAGEBREAK]";
constexpr std::string_view kLeaderOff = "[/-]";
constexpr std::string_view kLeaderOn = "[-]";
constexpr std::string_view kKeepOn = "[KEEP]";
constexpr std::string_view kKeepOff = "[/KEEP]";

}  // namespace

std::string InlineCommandConverter::ConvertInlineCommands(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('[', at);
    if (open == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    at = open + ConvertCommand(out, text.substr(open));
  }
  if (at < text.size()) out.append(text.substr(at));
  return out;
}

size_t InlineCommandConverter::ConvertCommand(std::string& out, std::string_view rest) {
  // The heads below differ in their second character or later, so testing only those
  // that share the second character keeps the fixed order of tests.
  switch (rest.size() > 1 ? rest[1] : '\0') {
    case 'F':
      if (StartsWith(rest, kFormFeed)) {
        out += "\\page ";
        return kFormFeed.size();
      }
      if (StartsWith(rest, "[FS")) return ChangeFontSize(out, rest);
      if (StartsWith(rest, "[FT")) return ChangeFontFace(out, rest);
      if (StartsWith(rest, "[FI")) return LengthUpToBracket(rest, kHeadLength);
      break;
    case 'P':
      if (StartsWith(rest, kPageBreak)) {
        out += "\\page ";
        return kPageBreak.size();
      }
      break;
    case 'B':
      if (StartsWith(rest, "[B]")) return SwitchFlag(out, "[B]", CurBold, true, "\\b ");
      if (StartsWith(rest, "[BW")) return LengthUpToBracket(rest, kHeadLength);
      break;
    case 'U':
      if (StartsWith(rest, "[U]")) return SwitchFlag(out, "[U]", CurUnderline, true, "\\ul ");
      break;
    case 'I':
      if (StartsWith(rest, "[I]")) return SwitchFlag(out, "[I]", CurItalic, true, "\\i ");
      break;
    case '/':
      if (StartsWith(rest, "[/B]")) return SwitchFlag(out, "[/B]", CurBold, false, "\\b0 ");
      if (StartsWith(rest, "[/U]")) return SwitchFlag(out, "[/U]", CurUnderline, false, "\\ulnone ");
      if (StartsWith(rest, "[/I]")) return SwitchFlag(out, "[/I]", CurItalic, false, "\\i0 ");
      if (StartsWith(rest, kLeaderOff)) {
        CurLeadingChar.clear();
        return kLeaderOff.size();
      }
      if (StartsWith(rest, kKeepOff)) {
        CurKeep = false;
        return kKeepOff.size();
      }
      break;
    case '-':
      if (StartsWith(rest, kLeaderOn)) return kLeaderOn.size();  // applied by the paragraph
      break;
    case 'K':
      if (StartsWith(rest, kKeepOn)) {
        CurKeep = true;
        return kKeepOn.size();
      }
      break;
    case 'L':
      if (StartsWith(rest, "[LI") || StartsWith(rest, "[LC")) return LengthUpToBracket(rest, kHeadLength);
      break;
    case 'R':
      if (StartsWith(rest, "[RI")) return LengthUpToBracket(rest, kHeadLength);
      break;
    case 'T':
      if (StartsWith(rest, kTabHead)) {
        MoveToTab(out, ArgumentUpToBracket(rest, kTabHead.size()));
        return LengthUpToBracket(rest, kTabHead.size());
      }
      break;
    default:
      break;
  }
  // Everything else, alignment commands and misspellings alike, is dropped.
  return LengthUpToBracket(rest, 1);  // past the "["
}

// Writes the flag's word only when the flag changes; returns the length of the command.
size_t InlineCommandConverter::SwitchFlag(std::string& out, std::string_view command, bool& flag, bool on,
                                          std::string_view word) {
  if (flag != on) out += word;
  flag = on;
  return command.size();
}

// A size directly followed by a face, or the reverse, writes one run after the second.
size_t InlineCommandConverter::ChangeFontSize(std::string& out, std::string_view rest) {
  const size_t length = LengthUpToBracket(rest, kHeadLength);
  CurFontSize = CollectDigits(ArgumentUpToBracket(rest, kHeadLength)).value_or(0);
  if (!StartsWith(rest.substr(length), "[FT")) AppendFontRun(out);
  return length;
}

size_t InlineCommandConverter::ChangeFontFace(std::string& out, std::string_view rest) {
  const size_t length = LengthUpToBracket(rest, kHeadLength);
  SelectFont(ArgumentUpToBracket(rest, kHeadLength));
  if (!StartsWith(rest.substr(length), "[FS")) AppendFontRun(out);
  return length;
}

void InlineCommandConverter::MoveToTab(std::string& out, std::string_view argument) {
  const int32_t target = CollectDigits(argument).value_or(0);
  const auto count = static_cast<int32_t>(m_Tabs.size());
  if (m_Tabs.empty() || m_NextTab > count) return;
  if (m_Tabs[m_NextTab - 1].TabPosition() > target) return;

  int32_t index = m_NextTab;
  for (; index <= count; ++index) {
    const RTFTabulator& tab = m_Tabs[index - 1];
    // Stops at or left of the running left indent are skipped: the text starts there.
    if (tab.TabPosition() > CurLeftIndent) out += "\\tab";
    if (tab.TabPosition() == target) break;
  }
  m_NextTab = index + 1;
  out += ' ';
}

void InlineCommandConverter::SelectFont(std::string_view name) {
  if (m_Fonts == nullptr) return;
  for (size_t i = 0; i < m_Fonts->size(); ++i) {
    if (EqualIgnoringCase1250((*m_Fonts)[i].FontName(), name)) {
      CurFontIndex = static_cast<int32_t>(i);
      return;
    }
  }
}

void InlineCommandConverter::AppendFontRun(std::string& out) {
  out += "\\plain\\f";
  AppendNumber(out, CurFontIndex);
  out += "\\fs";
  AppendNumber(out, 2 * static_cast<int64_t>(CurFontSize));
  if (CurBold) out += "\\b";
  if (CurItalic) out += "\\i";
  if (CurUnderline) out += "\\ul";
  out += ' ';
}

}  // namespace quillo
