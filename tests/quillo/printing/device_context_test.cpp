// The print service failing while quillo prints: the printer has been found and the
// document begun, and then the queue refuses jobs, is deleted, or the scheduler dies or
// stops answering before the job reaches it. Each is an error with the print service's
// reason; nothing is left queued. The test's time limit (ctest) bounds a wait that would
// not end.
#include "quillo/output/device_context.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <functional>
#include <string>

#include "print_scheduler.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/ter_functions.h"

namespace quillo::test {
namespace {

constexpr std::string_view kRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Nyomtat\\'e1s\\par}";

class PrintServiceFailing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::setenv("QUILLO_ENGINE_LIBRARY", QUILLO_ENGINE, 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    static int argc = 1;
    static char name[] = "quillo_printing_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
  }
};

TEST_F(PrintServiceFailing, DuringTheJobIsAnErrorWithItsReasonAndLeavesNoJob) {
  const struct {
    const char* name;
    std::function<bool(PrintScheduler&)> fail;
    std::string reason;  // after "Printing on "quillo-pdf" failed: "; SOCKET stands for the socket
  } cases[] = {
      {"the queue refuses jobs", [](PrintScheduler& s) { return s.RejectJobs(); },
       "Destination \"quillo-pdf\" is not accepting jobs."},
      {"the queue is deleted", [](PrintScheduler& s) { return s.DeleteQueue(); },
       "The printer or class does not exist."},
      {"the scheduler dies", [](PrintScheduler& s) { return s.Kill(); },
       "the print service cannot be reached (SOCKET)"},
      {"the scheduler stops answering", [](PrintScheduler& s) { return s.Stop(); },
       "the print service does not answer (SOCKET)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrintScheduler scheduler(QUILLO_VIRTUAL_PRINTER);
    ASSERT_TRUE(scheduler.Running()) << scheduler.StartError();
    ::setenv("CUPS_SERVER", scheduler.Socket().c_str(), 1);

    TerPrintArgs args = MakeTerPrintArgs(ter::StrToHandle(kRtf), ter::TextLength(kRtf));
    PrinterDeviceContext context(scheduler.QueueName());
    context.StartDoc();
    context.StartPage();
    args.DeviceContext = context.Number();
    ASSERT_TRUE(c.fail(scheduler));
    EXPECT_EQ(ter::TerMergePrintVB(args, 0, nullptr, nullptr), -1);
    context.EndPage();
    std::string reason = c.reason;
    if (const auto at = reason.find("SOCKET"); at != std::string::npos)
      reason.replace(at, 6, scheduler.Socket());
    try {
      context.EndDoc();
      ADD_FAILURE() << "printed";
    } catch (const PrintSystemError& error) {
      EXPECT_EQ(error.Number(), kPrinterError);
      EXPECT_EQ(error.Description(), "Printing on \"quillo-pdf\" failed: " + reason);
    }

    scheduler.Continue();
    EXPECT_TRUE(scheduler.SavedJobs().empty());
    // A dead scheduler cannot be asked: it holds nothing either.
    if (scheduler.Running()) {
      EXPECT_EQ(scheduler.PendingJobs(), 0) << scheduler.ErrorLog();
    }
  }
}

}  // namespace
}  // namespace quillo::test
