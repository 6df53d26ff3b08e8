#include "uploader/util/message_box.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "temp_dir.h"

namespace uploader {
namespace {

// Sends standard error into a file for its lifetime.
class StandardErrorCapture {
 public:
  explicit StandardErrorCapture(const std::string& path) : path_(path) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    FILE* file = std::fopen(path.c_str(), "wb");
    ::dup2(::fileno(file), 2);
    std::fclose(file);
  }
  ~StandardErrorCapture() { Restore(); }
  std::string Text() {
    Restore();
    return testing::ReadBytes(path_);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_ = -1;
};

class RecordingBox final : public MessageBox {
 public:
  void Show(const std::string& text) override { shown += text + "|"; }
  bool AskYesNo(const std::string& text) override {
    asked += text + "|";
    return true;
  }
  std::string shown;
  std::string asked;
};

TEST(MessageBox, WithoutAnInstalledBoxMessagesGoToStandardErrorOneLineEach) {
  testing::TempDir dir;
  StandardErrorCapture capture(dir.File("stderr.txt"));
  Messages().Show("Hi\xE1nyzik a jelsz\xF3!");
  Messages().Show("first line\r\nsecond\rthird\nfourth");
  const bool answer =
      Messages().AskYesNo("Az ellen\xF6rz\xF5\xF6sszeg nem egyezik! Megpr\xF3\x62\xE1ljam a beolvas\xE1st?");
  EXPECT_FALSE(answer);
  EXPECT_EQ(capture.Text(),
            "Hi\xC3\xA1nyzik a jelsz\xC3\xB3!\n"
            "first line second third fourth\n"
            "Az ellen\xC3\xB6rz\xC5\x91\xC3\xB6sszeg nem egyezik! Megpr\xC3\xB3\x62\xC3\xA1ljam a "
            "beolvas\xC3\xA1st?\n");
}

TEST(MessageBox, InstalledBoxReceivesMessagesUntilRemoved) {
  RecordingBox box;
  SetMessages(&box);
  Messages().Show("one");
  EXPECT_TRUE(Messages().AskYesNo("two"));
  SetMessages(nullptr);
  EXPECT_EQ(box.shown, "one|");
  EXPECT_EQ(box.asked, "two|");
  EXPECT_NE(&Messages(), &box);
}

}  // namespace
}  // namespace uploader
