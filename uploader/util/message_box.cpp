#include "uploader/util/message_box.h"

#include <atomic>
#include <cstdio>

#include "platform/files/windows1250.h"

namespace uploader {
namespace {

// Without a display every message becomes one line on standard error: line breaks inside
// the text become blanks, so a reader of the log sees one message per line.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return line;
}

void WriteLine(const std::string& text) {
  const std::string line = quillo::platform::Windows1250ToUtf8(OneLine(text)) + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// The box used when no one has installed another: never waits for anyone.
class StandardErrorBox final : public MessageBox {
 public:
  void Show(const std::string& text) override { WriteLine(text); }
  bool AskYesNo(const std::string& text) override {
    WriteLine(text);
    return false;
  }
};

StandardErrorBox standardErrorBox;
std::atomic<MessageBox*> installedBox{nullptr};

}  // namespace

MessageBox& Messages() {
  MessageBox* box = installedBox.load();
  return box != nullptr ? *box : standardErrorBox;
}

void SetMessages(MessageBox* box) { installedBox.store(box); }

}  // namespace uploader
