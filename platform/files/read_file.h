// Whole files read byte for byte, with no line-end translation.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/file_failure.h"

namespace quillo::platform {

struct FileContent {
  std::string bytes;  // empty when failure is set
  std::optional<FileFailure> failure;
};

// The whole content of the regular file at path (a symbolic link is followed). A directory
// (EISDIR) and a FIFO, device or socket (kNotARegularFile) are refused without reading, so
// that a FIFO cannot hold the program and /dev/zero cannot fill its memory.
FileContent ReadWholeFile(const std::filesystem::path& path);

}  // namespace quillo::platform
