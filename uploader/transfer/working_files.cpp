#include "uploader/transfer/working_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace uploader {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::string> FindWorkingFile(std::string_view name) {
  namespace fs = std::filesystem;
  if (IsRegularFile(fs::path(name))) return std::string(name);
  std::optional<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    if (!EqualIgnoringCase(candidate, name) || !IsRegularFile(it->path())) continue;
    if (!found || candidate < *found) found = candidate;
  }
  return found;
}

std::string WorkingFileForWriting(std::string_view name) {
  return FindWorkingFile(name).value_or(std::string(name));
}

}  // namespace uploader
