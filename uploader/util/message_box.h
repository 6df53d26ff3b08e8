#pragma once
// The program's message boxes. The window installs a Qt implementation when there is a
// display; otherwise every message goes to standard error as one line and a question is
// answered No. Tests install their own to read messages and give answers.
#include <string>

namespace uploader {

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // text: Windows-1250 bytes; CR LF inside it breaks lines.
  virtual void Show(const std::string& text) = 0;
  // A yes/no question; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
};

// The box currently in use (the standard-error one until another is installed).
MessageBox& Messages();
// Installs box for all later messages; nullptr restores the standard-error box.
// The caller keeps ownership and must uninstall it before destroying it.
void SetMessages(MessageBox* box);

}  // namespace uploader
