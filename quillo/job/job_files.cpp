#include "quillo/job/job_files.h"

#include "platform/files/find_file.h"

namespace quillo {

std::filesystem::path FindJobFile(const std::filesystem::path& folder, std::string_view name) {
  return platform::FindFileIgnoringCase(folder, name).value_or(folder / name);
}

}  // namespace quillo
