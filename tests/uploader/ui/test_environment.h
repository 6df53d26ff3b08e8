#pragma once
// A per-test configuration folder and working directory, and a message box that records.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "uploader/util/message_box.h"

namespace uploader::testing {

// Records messages and questions, answers questions with answer, and runs whileUp (when set)
// while each box would be up, to look at the window at that moment.
class RecordingMessageBox : public MessageBox {
 public:
  void Show(const std::string& text) override {
    shown.push_back(text);
    if (whileUp) whileUp();
  }
  bool AskYesNo(const std::string& text) override {
    asked.push_back(text);
    if (whileUp) whileUp();
    return answer;
  }
  std::vector<std::string> shown;
  std::vector<std::string> asked;
  bool answer = false;
  std::function<void()> whileUp;
};

// XDG_CONFIG_HOME and the working directory point into a fresh temporary folder for the
// test and are put back afterwards; messages are recorded instead of shown.
class UploaderEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    savedHome_ = qgetenv("HOME");
    savedDirectory_ = std::filesystem::current_path();
    configHome = std::filesystem::path(root_.path().toStdString()) / "config";
    work = std::filesystem::path(root_.path().toStdString()) / "work";
    std::filesystem::create_directories(work);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome.string()));
    std::filesystem::current_path(work);
    SetMessages(&messages);
  }

  void TearDown() override {
    SetMessages(nullptr);
    std::filesystem::current_path(savedDirectory_);
    qputenv("XDG_CONFIG_HOME", savedConfigHome_);
    qputenv("HOME", savedHome_);
  }

  std::filesystem::path SettingsFile() const { return configHome / "MERIN_UPLOAD.conf"; }
  std::filesystem::path Root() const { return root_.path().toStdString(); }

  void WriteSettingsFile(const std::string& content) const {
    std::filesystem::create_directories(configHome);
    std::ofstream(SettingsFile(), std::ios::binary) << content;
  }

  std::string ReadSettingsFile() const {
    std::ifstream in(SettingsFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path configHome;
  std::filesystem::path work;
  RecordingMessageBox messages;

 private:
  QTemporaryDir root_;
  QByteArray savedConfigHome_;
  QByteArray savedHome_;
  std::filesystem::path savedDirectory_;
};

}  // namespace uploader::testing
