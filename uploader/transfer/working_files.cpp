#include "uploader/transfer/working_files.h"

#include "platform/files/find_file.h"
#include "uploader/util/folder_lock.h"

namespace uploader {

// The bare name, not "./name": file error messages show it as the user knows it.
std::optional<std::string> FindWorkingFile(std::string_view name) {
  const auto path = quillo::platform::FindFileIgnoringCase({}, name);
  if (!path) return std::nullopt;
  return path->string();
}

std::string WorkingFileForWriting(std::string_view name) {
  return FindWorkingFile(name).value_or(std::string(name));
}

void WriteWorkingFileSet(std::initializer_list<FileToReplace> files) {
  const FolderLock lock({});
  WriteFileSet(files);
}

}  // namespace uploader
