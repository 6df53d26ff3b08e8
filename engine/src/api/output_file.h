// Every file the engine writes (PDF, PNG pages) reaches the disk through here, so that
// they all keep the same rules: the whole file or the old one, a symbolic link under the
// name replaced itself (its target never written), and a folder, FIFO or device refused.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quillo::engine {

// Replaces the file at `path` by `bytes`. On failure, and when `failure` is given, says
// why in one line ("Is a directory", "Not a regular file", "No such file or directory").
bool replaceOutputFile(const QString& path, std::string_view bytes, std::string* failure);

}  // namespace quillo::engine
