#include "quillo/rtf/inline_commands.h"

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/markup_arguments.h"
#include "quillo/rtf/units.h"

namespace quillo {
namespace {

struct FlagCommand {
  std::string_view tag;
  bool* flag;
  bool on;
  std::string_view word;
};

// Length of a command that ends at the first "]" at or after `from` (0-based); one
// without a "]" runs to the end of the text.
size_t LengthUpToBracket(std::string_view rest, size_t from) {
  const size_t close = rest.find(']', from);
  return close == std::string_view::npos ? rest.size() : close + 1;
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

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
  if (StartsWith(rest, "[FF]")) { out += "\\page "; return 4; }
  if (StartsWith(rest, "[PAGEBREAK]")) { out += "\\page "; return 11; }

  const FlagCommand flags[] = {
      {"[B]", &CurBold, true, "\\b "},        {"[/B]", &CurBold, false, "\\b0 "},
      {"[U]", &CurUnderline, true, "\\ul "},  {"[/U]", &CurUnderline, false, "\\ulnone "},
      {"[I]", &CurItalic, true, "\\i "},      {"[/I]", &CurItalic, false, "\\i0 "},
  };
  for (const FlagCommand& command : flags) {
    if (!StartsWith(rest, command.tag)) continue;
    if (*command.flag != command.on) out += command.word;
    *command.flag = command.on;
    return command.tag.size();
  }

  if (StartsWith(rest, "[-]")) return 3;
  if (StartsWith(rest, "[/-]")) { CurLeadingChar.clear(); return 4; }
  if (StartsWith(rest, "[KEEP]")) { CurKeep = true; return 6; }
  if (StartsWith(rest, "[/KEEP]")) { CurKeep = false; return 7; }

  for (std::string_view paragraphLevel : {"[BW", "[LI", "[RI", "[LC", "[FI"})
    if (StartsWith(rest, paragraphLevel)) return LengthUpToBracket(rest, 3);

  if (StartsWith(rest, "[TAB")) {
    const size_t length = LengthUpToBracket(rest, 4);
    MoveToTab(out, ArgumentUpToBracket(rest, 4));
    return length;
  }
  if (StartsWith(rest, "[FS")) {
    const size_t length = LengthUpToBracket(rest, 3);
    CurFontSize = CollectDigits(ArgumentUpToBracket(rest, 3)).value_or(0);
    if (!StartsWith(rest.substr(length), "[FT")) AppendFontRun(out);
    return length;
  }
  if (StartsWith(rest, "[FT")) {
    const size_t length = LengthUpToBracket(rest, 3);
    SelectFont(ArgumentUpToBracket(rest, 3));
    if (!StartsWith(rest.substr(length), "[FS")) AppendFontRun(out);
    return length;
  }
  return LengthUpToBracket(rest, 1);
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
