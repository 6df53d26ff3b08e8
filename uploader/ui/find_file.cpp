#include "uploader/ui/find_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace uploader {
namespace {

namespace fs = std::filesystem;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool IsRegularFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

}  // namespace

std::optional<std::string> FindFileIgnoringCase(const std::string& directory, const std::string& fileName) {
  const fs::path exact = fs::path(directory) / fileName;
  if (IsRegularFile(exact)) return exact.string();

  std::error_code error;
  fs::directory_iterator entries(directory, error);
  if (error) return std::nullopt;
  std::vector<std::string> matches;
  for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string name = it->path().filename().string();
    if (EqualIgnoringAsciiCase(name, fileName) && IsRegularFile(it->path()))
      matches.push_back(it->path().string());
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace uploader
