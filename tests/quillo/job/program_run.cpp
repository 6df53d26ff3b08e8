#include "program_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "test_support.h"

namespace quillo::test {

ProgramRun RunQuilloIn(const std::filesystem::path& folder, const std::string& arguments,
                       const std::string& environment) {
  TempDir capture;
  const std::string command = "cd '" + folder.string() + "' && " + environment + " '" QUILLO_PROGRAM "' " +
                              arguments + " 2> '" + (capture / "stderr").string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(capture / "stderr")};
}

}  // namespace quillo::test
