#include "uploader/ui/qt_message_box.h"

#include <QMessageBox>

#include "uploader/ui/qt_text.h"

namespace uploader {

QtMessageBox::QtMessageBox(QWidget* window) : window_(window) {}

QString QtMessageBox::Caption() const { return window_ ? window_->windowTitle() : QString(); }

void QtMessageBox::Show(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, Caption(), MessageToQString(text), QMessageBox::Ok, window_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtMessageBox::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, Caption(), MessageToQString(text),
                  QMessageBox::Yes | QMessageBox::No, window_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

QString MessageToQString(const std::string& text) {
  QString shown = ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace uploader
