#include "program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>

#include "print_scheduler.h"
#include "test_support.h"

namespace quillo::test {

namespace {

// A job without "preview" ends by printing: every run of this process prints on one
// private scheduler, started at the first run and stopped at exit.
const PrintScheduler& Scheduler() {
  static const PrintScheduler scheduler(QUILLO_VIRTUAL_PRINTER);
  if (!scheduler.Running()) throw std::runtime_error("no test print scheduler: " + scheduler.StartError());
  return scheduler;
}

}  // namespace

ProgramRun RunQuilloIn(const std::filesystem::path& folder, const std::string& arguments,
                       const std::string& environment) {
  TempDir capture;
  const std::string command = "cd '" + folder.string() + "' && " + Scheduler().EnvPrefix() + environment +
                              " '" + QUILLO_PROGRAM "' " + arguments + " 2> '" +
                              (capture / "stderr").string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(capture / "stderr")};
}

}  // namespace quillo::test
