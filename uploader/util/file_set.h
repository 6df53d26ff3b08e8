#pragma once
// Files that belong together, replaced as one set: either every file of the set holds its new
// text or every one is left as it was.
#include <initializer_list>

#include "platform/files/replace_file.h"

namespace uploader {

using quillo::platform::FileAccess;
using quillo::platform::FileToReplace;

// Writes every file beside its old one, then renames them all over their names (see
// quillo::platform::ReplaceFiles). Throws Error with the errno value, its description and
// the name of the file that failed.
void WriteFileSet(std::initializer_list<FileToReplace> files);

}  // namespace uploader
