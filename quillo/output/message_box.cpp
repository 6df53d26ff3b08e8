#include "quillo/output/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/files/windows1250.h"
#include "platform/qt/hungarian_texts.h"
#include "platform/qt/program_icon.h"

namespace quillo {

QString Windows1250ToQString(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text)
    result.append(QChar(platform::Windows1250ToUnicode(static_cast<unsigned char>(c))));
  return result;
}

void QtMessageBox::Show(std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, Windows1250ToQString(kMessageCaption), Windows1250ToQString(text),
                  QMessageBox::Ok);
  box.exec();
}

namespace {

// An unreachable display (a stale DISPLAY) would end the program inside QApplication,
// before the job has written anything. With "offscreen" as the last choice Qt starts
// anyway; the session then leaves the messages on standard error.
int& OfferOffscreenFallback(int& argc) {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string platforms = chosen != nullptr && *chosen != '\0'     ? chosen
                          : wayland != nullptr && *wayland != '\0' ? "wayland;xcb"
                                                                   : "xcb";
  platforms += ";offscreen";
  ::setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
  return argc;
}

}  // namespace

QtMessageSession::QtMessageSession(int& argc, char** argv)
    : m_Application(OfferOffscreenFallback(argc), argv) {
  // QApplication switches to the user's locale; the job's texts are Windows-1250 and its
  // numbers C-locale, and a localised strerror would arrive in the locale's encoding.
  std::setlocale(LC_ALL, "C");
  platform::InstallHungarianQtTexts(m_Application);
  QApplication::setWindowIcon(platform::ProgramIcon(platform::Program::Quillo));
  // On these platforms a modal box is drawn nowhere and would wait for ever.
  const QString platform = QGuiApplication::platformName();
  if (platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal"))
    m_Installed.emplace(m_Box);
}

}  // namespace quillo
