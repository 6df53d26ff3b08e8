#include "quillo/markup/markup_checker.h"

#include <algorithm>
#include <array>

namespace quillo {

namespace {

std::string LineText(std::int64_t lineNo) { return std::to_string(lineNo); }

// Commands that are known and neither open nor close anything. "FF" and "BW" are
// tested before the paired "B"; the rest after the paired ones, as their first letters
// never clash with them.
constexpr std::array<std::string_view, 11> kPlainCommands = {"LI",  "RI", "LC", "FI", "TAB", "FS",
                                                             "FT",  "AL", "AR", "AC", "AJ"};
constexpr std::array<std::string_view, 4> kPairedCommands = {"U", "I", "-", "KEEP"};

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
  if (line.find(']') < firstOpen)
    return Fail("Definitionsende ohne Anfang (fehlende '[') in der Linie: " + LineText(m_CheckLineNo));

  bool passed = true;
  std::string_view rest = line;
  for (size_t open = firstOpen; open != std::string_view::npos; open = rest.find('[')) {
    rest.remove_prefix(open + 1);
    const size_t close = rest.find(']');
    if (close == std::string_view::npos)
      return Fail("Ungeschlossene Befehlsdefinnition (fehlende ']') in der Linie: " + LineText(m_CheckLineNo));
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
    if (!IsOpen("TABLE"))
      return Fail("Tabellenzeile darf nicht ge\xF6"
                  "ffnet werden, ohne die Tabelle zu \xF6"
                  "ffnen. (Linie: " +
                  LineText(m_CheckLineNo) + ")");
    return TrackCommand("TR", opening);
  }
  if (text.starts_with("TD")) {
    if (!IsOpen("TABLE"))
      return Fail("Tabellenzelle darf nicht ge\xF6"
                  "ffnet werden, ohne die Tabelle zu \xF6"
                  "ffnen. (Linie: " +
                  LineText(m_CheckLineNo) + ")");
    if (!IsOpen("TR"))
      return Fail("Tabellenzelle darf nicht ge\xF6"
                  "ffnet werden, ohne die Tabellenzeile zu \xF6"
                  "ffnen. (Linie: " +
                  LineText(m_CheckLineNo) + ")");
    return TrackCommand("TD", opening);
  }
  if (text.starts_with("FF") || text.starts_with("BW")) return true;
  if (text.starts_with("B")) return TrackCommand("B", opening);
  for (const std::string_view paired : kPairedCommands)
    if (text.starts_with(paired)) return TrackCommand(paired, opening);
  if (StartsWithAny(text, kPlainCommands)) return true;

  std::string message = "Unbekannter Befehl ('";
  message += text;
  message += "') in der Linie: " + LineText(m_CheckLineNo);
  return Fail(std::move(message));
}

bool MarkupChecker::TrackCommand(std::string_view name, bool opening) {
  const auto entry = std::find_if(m_OpenCommands.begin(), m_OpenCommands.end(),
                                  [name](const OpenCommand& open) { return open.Name == name; });
  const std::string quoted = "Befehl '" + std::string(name) + "'";
  if (opening && entry == m_OpenCommands.end()) {
    m_OpenCommands.push_back(OpenCommand{m_CheckLineNo, std::string(name)});
    return true;
  }
  if (opening) {
    entry->LineNo = m_CheckLineNo;
    return Fail(quoted + " ist doppelt ge\xF6"
                         "ffnet (Linie: " +
                LineText(m_CheckLineNo) + ")");
  }
  if (entry != m_OpenCommands.end()) {
    m_OpenCommands.erase(entry);
    return true;
  }
  return Fail(quoted + " wird geschlossen ohne ge\xF6"
                       "ffnet zu sein (Linie: " +
              LineText(m_CheckLineNo) + ")");
}

void MarkupChecker::CloseCheck() {
  for (const OpenCommand& open : m_OpenCommands)
    Fail("Befehl '" + open.Name + "' bleibt offen (Ge\xF6"
         "ffnet in der Linie: " + LineText(open.LineNo) + ")");
}

}  // namespace quillo
