#include "uploader/transfer/working_files.h"

#include <filesystem>

#include "uploader/util/find_file.h"

namespace uploader {

// The bare name, not "./name": file error messages show it as the user knows it.
std::optional<std::string> FindWorkingFile(std::string_view name) {
  const std::optional<std::string> path = FindFileIgnoringCase(".", name);
  if (!path) return std::nullopt;
  return std::filesystem::path(*path).filename().string();
}

std::string WorkingFileForWriting(std::string_view name) {
  return FindWorkingFile(name).value_or(std::string(name));
}

}  // namespace uploader
