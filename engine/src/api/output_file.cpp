#include "api/output_file.h"

#include <QFile>
#include <filesystem>

#include "platform/files/replace_file.h"

namespace quillo::engine {

bool replaceOutputFile(const QString& path, std::string_view bytes, std::string* failure) {
  const std::filesystem::path name(QFile::encodeName(path).toStdString());
  const auto refused = platform::ReplaceFile(name, bytes);
  if (refused && failure != nullptr) *failure = refused->description;
  return !refused;
}

}  // namespace quillo::engine
