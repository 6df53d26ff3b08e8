// The command line of quillo: two words looked for anywhere in the argument text.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

struct JobSwitches {
  bool international = false;  // "international": page.tmp, header.tmp, footer.tmp
  bool preview = false;        // "preview": the preview window instead of printing
};

// The arguments after the program's name, joined by single spaces.
std::string ArgumentText(int argc, const char* const* argv);

// Lower-cases the text and looks for the words as plain substrings ("/INTERNATIONAL",
// "xinternationalx" count); nothing else of the text matters.
JobSwitches ParseSwitches(std::string_view argumentText);

}  // namespace quillo
