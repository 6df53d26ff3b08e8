// Helpers shared by the job tests: a temporary folder, raw file access and a message
// sink that keeps what the user would have seen.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quillo/job/messages.h"

namespace quillo::test {

// A fresh folder under the system's temporary directory, removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_Path; }
  std::filesystem::path operator/(std::string_view name) const { return m_Path / name; }

 private:
  std::filesystem::path m_Path;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// Installed for its lifetime; keeps every message shown.
class RecordedMessages final : public MessageSink {
 public:
  RecordedMessages() : m_Installed(*this) {}
  void Show(std::string_view text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;

 private:
  ScopedMessageSink m_Installed;
};

}  // namespace quillo::test
