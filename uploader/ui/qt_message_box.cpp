#include "uploader/ui/qt_message_box.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "uploader/ui/qt_text.h"

namespace uploader {
namespace {

// A box that pops up during a transfer waits for the user: the arrow, not the wait cursor,
// over it until it is answered.
class ArrowCursorWhileAsking {
 public:
  ArrowCursorWhileAsking() : active_(QGuiApplication::overrideCursor() != nullptr) {
    if (active_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~ArrowCursorWhileAsking() {
    if (active_) QGuiApplication::restoreOverrideCursor();
  }
  ArrowCursorWhileAsking(const ArrowCursorWhileAsking&) = delete;
  ArrowCursorWhileAsking& operator=(const ArrowCursorWhileAsking&) = delete;

 private:
  bool active_;
};

}  // namespace

QtMessageBox::QtMessageBox(QWidget* window) : window_(window) {}

QString QtMessageBox::Caption() const { return window_ ? window_->windowTitle() : QString(); }

void QtMessageBox::Show(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, Caption(), MessageToQString(text), QMessageBox::Ok, window_);
  box.setTextFormat(Qt::PlainText);
  const ArrowCursorWhileAsking arrow;
  box.exec();
}

bool QtMessageBox::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, Caption(), MessageToQString(text),
                  QMessageBox::Yes | QMessageBox::No, window_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  const ArrowCursorWhileAsking arrow;
  return box.exec() == QMessageBox::Yes;
}

QString MessageToQString(const std::string& text) {
  QString shown = ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace uploader
