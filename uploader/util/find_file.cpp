#include "uploader/util/find_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace uploader {
namespace {

namespace fs = std::filesystem;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool IsRegularFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

}  // namespace

std::optional<std::string> FindFileIgnoringCase(const std::string& directory, std::string_view fileName) {
  const fs::path exact = fs::path(directory) / fileName;
  if (!fileName.empty() && IsRegularFile(exact)) return exact.string();

  std::optional<std::string> firstName;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!EqualIgnoringAsciiCase(name, fileName) || !IsRegularFile(it->path())) continue;
    if (!firstName || name < *firstName) firstName = name;
  }
  if (!firstName) return std::nullopt;
  return (fs::path(directory) / *firstName).string();
}

}  // namespace uploader
