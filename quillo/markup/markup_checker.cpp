#include "quillo/markup/markup_checker.h"

#include <algorithm>
#include <array>

#include "quillo/markup/check_messages.h"

namespace quillo {

namespace {

namespace messages = check_messages;

// Known commands that neither open nor close anything. "FF" and "BW" are tested before
// the paired "B"; these after the paired ones, whose first letters they never share.
constexpr std::array<std::string_view, 11> kPlainCommands = {"LI", "RI", "LC", "FI", "TAB", "FS",
                                                             "FT", "AL", "AR", "AC", "AJ"};
constexpr std::array<std::string_view, 4> kPairedAfterBold = {"U", "I", "-", "KEEP"};

bool StartsWithAny(std::string_view text, const auto& beginnings) {
  return std::any_of(beginnings.begin(), beginnings.end(),
                     [text](std::string_view beginning) { return text.starts_with(beginning); });
}

}  // namespace

bool MarkupChecker::Fail(std::string message) {
  m_CheckLog += message;
  m_CheckLog += "\r\n";
  return false;
}

bool MarkupChecker::IsOpen(std::string_view name) const {
  return std::any_of(m_OpenCommands.begin(), m_OpenCommands.end(),
                     [name](const OpenCommand& open) { return open.Name == name; });
}

bool MarkupChecker::CheckLine(std::string_view line) {
  const size_t firstOpen = line.find('[');
  if (firstOpen == std::string_view::npos) return true;
  if (line.find(']') < firstOpen) return Fail(messages::EndWithoutBegin(m_CheckLineNo));

  bool passed = true;
  std::string_view rest = line;
  for (size_t open = firstOpen; open != std::string_view::npos; open = rest.find('[')) {
    rest.remove_prefix(open + 1);
    const size_t close = rest.find(']');
    // A command without its "]" would run to the end of the text; the check cuts lines
    // first, so it ends at the end of its line, is reported and not examined.
    if (close == std::string_view::npos) return Fail(messages::Unclosed(m_CheckLineNo));
    if (!CheckCommand(rest.substr(0, close))) passed = false;
    rest.remove_prefix(close + 1);
  }
  return passed;
}

bool MarkupChecker::CheckCommand(std::string_view text) {
  const bool opening = !text.starts_with('/');
  if (!opening) text.remove_prefix(1);

  if (text.starts_with("TABLE")) return TrackCommand("TABLE", opening);
  if (text.starts_with("TR")) {
    if (!IsOpen("TABLE")) return Fail(messages::RowWithoutTable(m_CheckLineNo));
    return TrackCommand("TR", opening);
  }
  if (text.starts_with("TD")) {
    if (!IsOpen("TABLE")) return Fail(messages::CellWithoutTable(m_CheckLineNo));
    if (!IsOpen("TR")) return Fail(messages::CellWithoutRow(m_CheckLineNo));
    return TrackCommand("TD", opening);
  }
  if (text.starts_with("FF") || text.starts_with("BW")) return true;
  if (text.starts_with("B")) return TrackCommand("B", opening);
  for (const std::string_view paired : kPairedAfterBold)
    if (text.starts_with(paired)) return TrackCommand(paired, opening);
  if (StartsWithAny(text, kPlainCommands)) return true;
  return Fail(messages::Unknown(text, m_CheckLineNo));
}

bool MarkupChecker::TrackCommand(std::string_view name, bool opening) {
  const auto entry = std::find_if(m_OpenCommands.begin(), m_OpenCommands.end(),
                                  [name](const OpenCommand& open) { return open.Name == name; });
  const bool found = entry != m_OpenCommands.end();
  if (opening && !found) {
    m_OpenCommands.push_back(OpenCommand{m_CheckLineNo, std::string(name)});
    return true;
  }
  if (opening) {
    entry->LineNo = m_CheckLineNo;
    return Fail(messages::OpenedTwice(name, m_CheckLineNo));
  }
  if (found) {
    m_OpenCommands.erase(entry);
    return true;
  }
  return Fail(messages::ClosedNotOpen(name, m_CheckLineNo));
}

void MarkupChecker::CloseCheck() {
  for (const OpenCommand& open : m_OpenCommands) Fail(messages::LeftOpen(open.Name, open.LineNo));
}

}  // namespace quillo
