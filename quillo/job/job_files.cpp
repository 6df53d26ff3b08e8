#include "quillo/job/job_files.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace quillo {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

std::filesystem::path FindJobFile(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path exact = folder / name;
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;

  std::string best;
  const std::filesystem::path listed = folder.empty() ? std::filesystem::path(".") : folder;
  std::filesystem::directory_iterator it(listed, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    if (SameNameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  return best.empty() ? exact : folder / best;
}

}  // namespace quillo
