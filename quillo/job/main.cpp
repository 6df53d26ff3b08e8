// quillo: turns the report files of the working directory into print.rtf.
#include <memory>

#include "quillo/job/display.h"
#include "quillo/job/error.h"
#include "quillo/job/print_job.h"
#include "quillo/job/switches.h"
#include "quillo/output/message_box.h"

int main(int argc, char** argv) {
  const quillo::JobSwitches switches = quillo::ParseSwitches(quillo::ArgumentText(argc, argv));

  // Without a display every message goes to standard error and nothing blocks.
  std::unique_ptr<quillo::QtMessageSession> dialogs;
  if (quillo::HasDisplay()) dialogs = std::make_unique<quillo::QtMessageSession>(argc, argv);

  return quillo::RunGuarded([&switches] {
    const std::string rtf = quillo::RunPrintJob(switches, {});
    // Printing (or, with switches.preview, the preview window) takes rtf from here.
    static_cast<void>(rtf);
  });
}
