#pragma once
// A fresh temporary folder made the current directory for the lifetime of the object; the
// previous directory is restored and the folder removed afterwards.
#include <filesystem>
#include <string>
#include <string_view>

namespace transfer_test {

class TemporaryWorkingDirectory {
 public:
  TemporaryWorkingDirectory();
  ~TemporaryWorkingDirectory();
  TemporaryWorkingDirectory(const TemporaryWorkingDirectory&) = delete;
  TemporaryWorkingDirectory& operator=(const TemporaryWorkingDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Whole files as bytes, for fixtures and checks. ReadBytes of a missing file throws.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);

// Removes the proxy variables of the environment so that loopback requests go straight out.
void ClearProxyEnvironment();

}  // namespace transfer_test
