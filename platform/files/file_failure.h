// Why a file could not be read or replaced, in the terms both programs show to the user.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillo::platform {

// The reason given for a FIFO, device or socket where a file's content is expected.
inline constexpr std::string_view kNotARegularFile = "Not a regular file";

struct FileFailure {
  std::filesystem::path path;  // the file as the caller named it, never a temporary name
  int number;                  // the errno value
  std::string description;     // the system's description of it, or kNotARegularFile
};

// The failure with the system's description of errnoValue.
FileFailure SystemFailure(const std::filesystem::path& path, int errnoValue);

// The failure for an existing entry of the given kind (st_mode) that is not a regular file.
FileFailure WrongKindFailure(const std::filesystem::path& path, unsigned mode);

}  // namespace quillo::platform
