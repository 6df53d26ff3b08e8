#pragma once
// A message box for tests: records every text shown and every question asked, answers questions
// as told. Installed for its lifetime.
#include <string>
#include <vector>

#include "uploader/util/message_box.h"

namespace transfer_test {

class RecordingMessages : public uploader::MessageBox {
 public:
  explicit RecordingMessages(bool answer = false) : answer_(answer) { uploader::SetMessages(this); }
  ~RecordingMessages() override { uploader::SetMessages(nullptr); }
  RecordingMessages(const RecordingMessages&) = delete;
  RecordingMessages& operator=(const RecordingMessages&) = delete;

  void Show(const std::string& text) override { shown.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    asked.push_back(text);
    return answer_;
  }

  std::vector<std::string> shown;
  std::vector<std::string> asked;

 private:
  bool answer_;
};

}  // namespace transfer_test
