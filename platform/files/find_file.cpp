#include "platform/files/find_file.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace quillo::platform {

namespace {

namespace fs = std::filesystem;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Present and not a folder; a link counts as what it points to, a dangling one as a file.
bool IsFileEntry(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return false;
  return !fs::is_directory(fs::status(path, error));
}

}  // namespace

std::optional<fs::path> FindFileIgnoringCase(const fs::path& folder, std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (IsFileEntry(folder / name)) return folder / name;

  std::string best;
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    if (!SameNameIgnoringCase(candidate, name) || !IsFileEntry(folder / candidate)) continue;
    if (best.empty() || candidate < best) best = candidate;
  }
  if (best.empty()) return std::nullopt;
  return folder / best;
}

}  // namespace quillo::platform
