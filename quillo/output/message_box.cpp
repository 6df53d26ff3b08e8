#include "quillo/output/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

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

// What Qt says while it starts, held back until it is known whether a window system came
// up: where none did, its complaints about the display it could not reach would only come
// before our own one-line message that says so.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler passOn = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {  // ends the program: what led to it goes first
    for (const HeldMessage& held : heldMessages) {
      const QMessageLogContext heldContext(nullptr, 0, nullptr, held.category.c_str());
      passOn(held.type, heldContext, held.text);
    }
    heldMessages.clear();
    passOn(type, context, text);
    return;
  }
  heldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

void StartHoldingMessages() { passOn = qInstallMessageHandler(HoldMessage); }

void StopHoldingMessages(bool passHeldOn) {
  qInstallMessageHandler(passOn);
  if (passHeldOn) {
    for (const HeldMessage& held : heldMessages) {
      const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
      passOn(held.type, context, held.text);
    }
  }
  heldMessages.clear();
}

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
  StartHoldingMessages();
  return argc;
}

}  // namespace

QtMessageSession::QtMessageSession(int& argc, char** argv)
    : m_Application(OfferOffscreenFallback(argc), argv) {
  // On these platforms a modal box is drawn nowhere and would wait for ever.
  const QString name = QGuiApplication::platformName();
  const bool drawsNowhere = name == QStringLiteral("offscreen") || name == QStringLiteral("minimal");
  StopHoldingMessages(!drawsNowhere);
  // QApplication switches to the user's locale; the job's texts are Windows-1250 and its
  // numbers C-locale, and a localised strerror would arrive in the locale's encoding.
  std::setlocale(LC_ALL, "C");
  platform::InstallHungarianQtTexts(m_Application);
  QApplication::setWindowIcon(platform::ProgramIcon(platform::Program::Quillo));
  if (!drawsNowhere) m_Installed.emplace(m_Box);
}

}  // namespace quillo
