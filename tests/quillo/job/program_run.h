// Starts the built quillo program in a job folder, the way a user does: from inside the
// folder, without a display, so that every message lands on standard error; what it prints
// goes to a private test print scheduler.
#pragma once

#include <filesystem>
#include <string>

namespace quillo::test {

struct ProgramRun {
  int status;          // exit status, -1 when the program did not exit normally
  std::string errors;  // everything it wrote to standard error
};

// Without a display unless environment says otherwise (an "env ..." prefix for the command).
inline constexpr const char* kNoDisplay = "env QT_QPA_PLATFORM=offscreen";

ProgramRun RunQuilloIn(const std::filesystem::path& folder, const std::string& arguments = "",
                       const std::string& environment = kNoDisplay);

}  // namespace quillo::test
