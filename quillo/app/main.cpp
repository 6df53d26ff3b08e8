// quillo: turns the report files of the working directory into print.rtf, then prints it
// on the default printer or, with "preview", shows it in the print preview.
#include "platform/qt/message_filter.h"
#include "quillo/job/display.h"
#include "quillo/job/error.h"
#include "quillo/job/print_job.h"
#include "quillo/job/switches.h"
#include "quillo/output/message_box.h"
#include "quillo/output/ter_engine.h"

int main(int argc, char** argv) {
  const quillo::JobSwitches switches = quillo::ParseSwitches(quillo::ArgumentText(argc, argv));

  // The engine draws with Qt even where nothing is shown: without a display Qt runs
  // offscreen, and every message goes to standard error so that nothing waits.
  if (!quillo::HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
  quillo::platform::installMessageFilter();
  quillo::QtMessageSession session(argc, argv);

  return quillo::RunGuarded([&switches] {
    const std::string rtf = quillo::RunPrintJob(switches, {});
    if (switches.preview) {
      std::string buffer = rtf;
      quillo::Preview(buffer);
    } else {
      quillo::PrintRtf(rtf);
    }
  });
}
