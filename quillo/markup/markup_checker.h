// The state and rules of the markup check: which paired commands are open, which line
// is being examined, and the messages found so far (German, Windows-1250).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// A paired command that is open, with the line where it was (last) opened.
struct OpenCommand {
  std::int64_t LineNo = 0;
  std::string Name;  // "TABLE", "TR", "TD", "B", "U", "I", "-" or "KEEP"
};

// Owns the open commands, the log text and the line number of one check.
// Order of calls: CheckLine for each line of the text, NextLine after each line that a
// CR LF ended, then CloseCheck once; Log() then holds every message, each ending in CR LF.
class MarkupChecker {
 public:
  // Examines one line (no CR LF inside); false when it logged a finding.
  bool CheckLine(std::string_view line);
  // Examines the text between one "[" and its "]"; false when it logged a finding.
  bool CheckCommand(std::string_view text);
  // Records an opened paired command or removes a closed one; false on a finding.
  bool TrackCommand(std::string_view name, bool opening);

  void NextLine() { ++m_CheckLineNo; }
  // Logs every command still open, in the order they were opened.
  void CloseCheck();

  const std::string& Log() const { return m_CheckLog; }
  const std::vector<OpenCommand>& OpenCommands() const { return m_OpenCommands; }
  std::int64_t CheckLineNo() const { return m_CheckLineNo; }

 private:
  bool Fail(std::string message);
  bool IsOpen(std::string_view name) const;

  std::vector<OpenCommand> m_OpenCommands;
  std::string m_CheckLog;
  std::int64_t m_CheckLineNo = 1;
};

}  // namespace quillo
