#include "uploader/util/file_set.h"

#include "uploader/util/file_error.h"

namespace uploader {

void WriteFileSet(std::initializer_list<FileToReplace> files) {
  if (const auto failure = quillo::platform::ReplaceFiles(files)) throw FileError(*failure);
}

}  // namespace uploader
