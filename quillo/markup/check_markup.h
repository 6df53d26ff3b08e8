// The markup check of a report body: finds what does not pair up or is not known,
// reports it in German into druck.log and keeps the examined text as druck.src.
// It never changes the text and never stops the job.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillo {

inline constexpr std::string_view kCheckLogFile = "druck.log";
inline constexpr std::string_view kCheckSourceFile = "druck.src";

struct MarkupCheckResult {
  bool passed = true;  // no line had a finding; commands left open do not count
  std::string log;     // the whole text of druck.log (empty when nothing was found)
};

// The check in memory. Lines are cut at CR LF only and counted from 1; the piece after
// the last CR LF is a line too. Linear in the size of the body.
MarkupCheckResult CheckMarkupText(std::string_view body);

// Writes one file of the check by name (kCheckLogFile, kCheckSourceFile).
using CheckFileWriter = std::function<void(std::string_view fileName, std::string_view text)>;

// Runs the check, writes druck.log on every run (also empty) and, when a line had a
// finding, the body to druck.src; returns whether every line passed.
bool CheckMarkup(std::string_view body, const CheckFileWriter& writeFile);

}  // namespace quillo
