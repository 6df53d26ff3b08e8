#include "platform/files/file_failure.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace quillo::platform {

FileFailure SystemFailure(const std::filesystem::path& path, int errnoValue) {
  // generic_category gives strerror's text through the thread-safe strerror_r.
  return {path, errnoValue, std::generic_category().message(errnoValue)};
}

FileFailure WrongKindFailure(const std::filesystem::path& path, unsigned mode) {
  if (S_ISDIR(mode)) return SystemFailure(path, EISDIR);
  return {path, EINVAL, std::string(kNotARegularFile)};
}

}  // namespace quillo::platform
