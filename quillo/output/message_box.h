// Message boxes as Qt dialogs, for a program that runs where there is a display.
#pragma once

#include <QApplication>
#include <QString>
#include <optional>
#include <string_view>

#include "quillo/job/messages.h"

namespace quillo {

// Windows-1250 bytes as a QString, through our own table (Qt has no such codec).
QString Windows1250ToQString(std::string_view text);

// A modal QMessageBox with the caption kMessageCaption and an OK button.
// Needs a QApplication to exist while Show runs.
class QtMessageBox final : public MessageSink {
 public:
  void Show(std::string_view text) override;
};

// Owns the QApplication and a QtMessageBox and installs the box as the message sink for
// its lifetime. Create it once in main, before the job, and only when there is a display.
// When the display cannot be reached or the platform draws nowhere ("minimal"), the
// messages stay on standard error.
class QtMessageSession {
 public:
  QtMessageSession(int& argc, char** argv);
  bool ShowsWindows() const { return m_Installed.has_value(); }

 private:
  QApplication m_Application;
  QtMessageBox m_Box;
  std::optional<ScopedMessageSink> m_Installed;
};

}  // namespace quillo
