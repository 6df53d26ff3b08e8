#pragma once
// The program's message boxes as modal Qt dialogs.
#include <QPointer>
#include <QWidget>

#include "uploader/util/message_box.h"

namespace uploader {

// Shows each message over window with an OK button (Yes and No for questions), the window's
// title as caption. Install it with SetMessages() while there is a display and uninstall it
// before it goes; it does not own window and copes with the window being gone.
class QtMessageBox : public MessageBox {
 public:
  explicit QtMessageBox(QWidget* window);
  void Show(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;

 private:
  QString Caption() const;
  QPointer<QWidget> window_;
};

// A message's CR LF line ends as the line breaks of a Qt text.
QString MessageToQString(const std::string& text);

}  // namespace uploader
