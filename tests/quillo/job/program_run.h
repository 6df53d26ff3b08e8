// Starts the built quillo program in a job folder, the way a user does: from inside the
// folder, without a display, so that every message lands on standard error.
#pragma once

#include <filesystem>
#include <string>

namespace quillo::test {

struct ProgramRun {
  int status;          // exit status, -1 when the program did not exit normally
  std::string errors;  // everything it wrote to standard error
};

ProgramRun RunQuilloIn(const std::filesystem::path& folder, const std::string& arguments = "");

}  // namespace quillo::test
