#pragma once
// Data files arrive from DOS and Windows with names in any letter case (N_VERS.TXT, n_vers.txt).
// These look a fixed name up in the working directory without regard to ASCII letter case.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "uploader/util/file_set.h"

namespace uploader {

// The file in the working directory whose name equals name ignoring ASCII case; an exact match
// wins, and among several other matches the first in byte order. Folders do not count; any
// other entry does, so that reading or replacing a FIFO or device reports what it is. Empty
// when none exists.
std::optional<std::string> FindWorkingFile(std::string_view name);

// The file to write for name: the existing one found by FindWorkingFile, so that a file is
// replaced rather than joined by a twin that differs only in case, or else name itself.
std::string WorkingFileForWriting(std::string_view name);

// Replaces a set of working files (WriteFileSet) while holding the working directory's
// FolderLock: another uploader replacing its set in the same folder at the same time waits, so
// the folder holds one whole set, never files of two transfers side by side.
void WriteWorkingFileSet(std::initializer_list<FileToReplace> files);

}  // namespace uploader
