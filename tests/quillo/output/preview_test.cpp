// Preview: the engine window, the modal window and what becomes of errors, with the
// window worked on the offscreen platform by a host that clicks its buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "output_test_support.h"
#include "pdf_facts.h"
#include "platform/files/windows1250.h"
#include "print_scheduler.h"
#include "quillo/job/error.h"
#include "quillo/output/frm_preview.h"
#include "quillo/output/preview_host.h"
#include "quillo/output/save_file_dialog.h"
#include "quillo/output/ter_engine.h"
#include "test_support.h"

namespace quillo {
namespace {

using test::RecordedMessages;

// Shows the window modally and, once it is up, works it as `drive` says, then closes it
// the way a user would if it is still open.
class DrivingHost final : public PreviewHost {
 public:
  explicit DrivingHost(std::function<void(frmPreview&)> drive)
      : m_Drive(std::move(drive)), m_Installed(*this) {}
  bool CanShow() const override { return true; }
  void ShowModal(frmPreview& window) override {
    WhenShown(window, [this, &window] {
      m_Drive(window);
      QTimer::singleShot(0, &window, [this, &window] {
        closedByItself = !window.isVisible();
        window.close();
      });
    });
    window.ShowModal();
  }
  bool closedByItself = false;

 private:
  // Showing lays the window out, letting timers run before it is visible.
  static void WhenShown(frmPreview& window, std::function<void()> then) {
    QTimer::singleShot(0, &window, [&window, then] {
      if (window.isVisible())
        then();
      else
        WhenShown(window, then);
    });
  }

  std::function<void(frmPreview&)> m_Drive;
  ScopedPreviewHost m_Installed;
};

class AnsweringDialog final : public SaveFileDialog {
 public:
  explicit AnsweringDialog(std::string answer) : m_Answer(std::move(answer)), m_Installed(*this) {}
  std::string AskFileName(const SaveDialogSettings&) override { return m_Answer; }

 private:
  std::string m_Answer;
  ScopedSaveFileDialog m_Installed;
};

TEST(Preview, WithoutADisplaySaysSoAndReturns) {
  RecordedMessages messages;
  std::string buffer = test::kThreePages;
  Preview(buffer);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(platform::Windows1250ToUtf8(messages.texts[0]),
            "Hiba a Preview függvényben: No display: the preview window cannot be shown");
}

TEST(Preview, ShowsTheTextOnItsFirstPageUntilClosed) {
  RecordedMessages messages;
  std::string buffer = test::kThreePages;
  std::string shownText;
  QString title;
  int32_t engineWindow = 0;
  DrivingHost host([&](frmPreview& window) {
    shownText = window.buffer;
    title = window.windowTitle();
    engineWindow = PreviewTerArgs().Window;
  });
  Preview(buffer);
  EXPECT_EQ(shownText, buffer);
  EXPECT_NE(engineWindow, 0);
  EXPECT_EQ(title, QString::fromUtf8("Nyomtatási kép - 1/3. oldal"));
  EXPECT_FALSE(host.closedByItself);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(Preview, ErrorsOfThePrintAndPdfButtonsCloseItAndReachTheCaller) {
  test::TempDir dir;
  const AnsweringDialog dialog((dir / "missing" / "kep.pdf").string());
  const struct {
    const char* button;
    int number;
  } cases[] = {{"Print", kNoDefaultPrinterError}, {"PDF", kPdfNotWrittenError}};
  for (const auto& c : cases) {
    RecordedMessages messages;
    std::string buffer = test::kThreePages;
    DrivingHost host([&c](frmPreview& window) { window.Button(c.button)->trigger(); });
    try {
      Preview(buffer);
      ADD_FAILURE() << "no error from " << c.button;
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), c.number) << c.button;
    }
    EXPECT_TRUE(host.closedByItself) << c.button;
    EXPECT_TRUE(messages.texts.empty()) << c.button;
  }
}

TEST(Preview, ThePdfButtonWritesEveryPageAndLeavesThePreviewOpen) {
  test::TempDir dir;
  const std::filesystem::path pdf = dir / "kep.pdf";
  const AnsweringDialog dialog(pdf.string());
  RecordedMessages messages;
  std::string buffer = test::kThreePages;
  int pageAfterExport = -1;
  bool openAfterExport = false;
  DrivingHost host([&](frmPreview& window) {
    window.Button("NextPage")->trigger();
    window.Button("PDF")->trigger();
    pageAfterExport = window.CurrentPage();
    openAfterExport = window.isVisible();
  });
  Preview(buffer);
  EXPECT_EQ(pageAfterExport, 1);
  EXPECT_TRUE(openAfterExport);
  EXPECT_FALSE(host.closedByItself);
  EXPECT_TRUE(messages.texts.empty());
  const test::PdfFacts facts = test::ReadPdfFacts(pdf);
  EXPECT_EQ(facts.pageWords, (std::vector<std::vector<std::string>>{{"One"}, {"Two"}, {"Three"}}));
}

// Points this process's printing at a private scheduler for as long as it lives.
class PrintingOn {
 public:
  explicit PrintingOn(const test::PrintScheduler& scheduler) {
    const std::string home = (scheduler.Folder() / "home").string();
    std::filesystem::create_directories(home);
    Set("CUPS_SERVER", scheduler.Socket().c_str());
    Set("HOME", home.c_str());  // no default of the user's may win over the scheduler's
    Set("PRINTER", nullptr);
    Set("LPDEST", nullptr);
  }
  ~PrintingOn() {
    for (const auto& [name, value] : m_Saved)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  PrintingOn(const PrintingOn&) = delete;
  PrintingOn& operator=(const PrintingOn&) = delete;

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    m_Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

TEST(Preview, ThePrintButtonPrintsTheTextOnceAndStaysOnThePage) {
  const test::PrintScheduler scheduler(QUILLO_VIRTUAL_PRINTER);
  ASSERT_TRUE(scheduler.Running()) << scheduler.StartError();
  const PrintingOn printing(scheduler);
  RecordedMessages messages;
  std::string buffer = test::kThreePages;
  int pageAfterPrint = -1;
  bool openAfterPrint = false;
  DrivingHost host([&](frmPreview& window) {
    window.Button("LastPage")->trigger();
    window.Button("Print")->trigger();
    pageAfterPrint = window.CurrentPage();
    openAfterPrint = window.isVisible();
  });
  Preview(buffer);
  EXPECT_EQ(pageAfterPrint, 2);
  EXPECT_TRUE(openAfterPrint);
  EXPECT_TRUE(messages.texts.empty());
  const auto jobs = scheduler.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << scheduler.ErrorLog();
  EXPECT_EQ(test::ReadPdfFacts(jobs[0]).pageWords,
            (std::vector<std::vector<std::string>>{{"One"}, {"Two"}, {"Three"}}));
}

TEST(Preview, OnceClosedThereIsNoDocumentLeftToExport) {
  std::string buffer = test::kThreePages;
  const DrivingHost host([](frmPreview&) {});
  Preview(buffer);
  test::TempDir dir;
  const AnsweringDialog dialog((dir / "late.pdf").string());
  try {
    SaveAsPdf();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kPdfNotWrittenError);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "late.pdf"));
}

}  // namespace
}  // namespace quillo
