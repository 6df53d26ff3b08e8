// uploader: one window, one transfer attempt, then the program ends.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/files/windows1250.h"
#include "platform/qt/hungarian_texts.h"
#include "platform/qt/program_icon.h"
#include "uploader/ui/command_line.h"
#include "uploader/ui/display.h"
#include "uploader/ui/form1.h"
#include "uploader/ui/qt_message_box.h"
#include "uploader/ui/unhandled_error.h"
#include "uploader/util/message_box.h"

namespace {

constexpr int kExitUnhandledError = 1;
constexpr int kExitNoDisplay = 2;

void ReportNoDisplay() {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(uploader::kNoDisplayMessage.size()),
               uploader::kNoDisplayMessage.data());
}

// A display that is named but cannot be reached fails inside QApplication's constructor with
// a fatal message, which would abort; it gets the same plain report as no display at all.
QtMessageHandler previousHandler = nullptr;
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler != nullptr)
    previousHandler(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(message));
  if (type == QtFatalMsg) {
    ReportNoDisplay();
    std::_Exit(kExitNoDisplay);
  }
}

// Installs the Qt message boxes for as long as the window lives.
class InstalledMessageBox {
 public:
  explicit InstalledMessageBox(QWidget* window) : box_(window) { uploader::SetMessages(&box_); }
  ~InstalledMessageBox() { uploader::SetMessages(nullptr); }
  InstalledMessageBox(const InstalledMessageBox&) = delete;
  InstalledMessageBox& operator=(const InstalledMessageBox&) = delete;

 private:
  uploader::QtMessageBox box_;
};

int Report(const uploader::Error& error) {
  uploader::Messages().Show(uploader::UnhandledErrorText(error));
  return kExitUnhandledError;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!uploader::HasDisplay(uploader::CurrentDisplayEnvironment())) {
    ReportNoDisplay();
    return kExitNoDisplay;
  }
  previousHandler = qInstallMessageHandler(StartupMessageHandler);
  QApplication application(argc, argv);
  qInstallMessageHandler(previousHandler);
  quillo::platform::InstallHungarianQtTexts(application);
  QApplication::setWindowIcon(quillo::platform::ProgramIcon(quillo::platform::Program::Uploader));

  // After QApplication has taken its own options out of argv.
  uploader::Form1 form(quillo::platform::Utf8ToWindows1250(uploader::JoinArguments(argc, argv)));
  InstalledMessageBox messages(&form);
  try {
    form.Load();
  } catch (const uploader::Error& error) {
    return Report(error);
  } catch (const std::exception& error) {
    return Report(uploader::Error(0, error.what()));
  }
  form.show();
  application.exec();
  if (form.UnhandledError()) return Report(*form.UnhandledError());
  return EXIT_SUCCESS;
}
