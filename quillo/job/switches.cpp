#include "quillo/job/switches.h"

namespace quillo {

namespace {

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::string ArgumentText(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

JobSwitches ParseSwitches(std::string_view argumentText) {
  const std::string lower = LowerAscii(argumentText);
  JobSwitches switches;
  switches.international = lower.find("international") != std::string::npos;
  switches.preview = lower.find("preview") != std::string::npos;
  return switches;
}

}  // namespace quillo
