#include <utility>

#include "platform/files/read_file.h"
#include "uploader/util/file_error.h"
#include "uploader/util/file_set.h"
#include "uploader/util/utils.h"

namespace uploader {

std::string ReadFileContent(const std::string& fileName, bool unscramble, std::string_view key) {
  quillo::platform::FileContent content = quillo::platform::ReadWholeFile(fileName);
  if (content.failure) throw FileError(*content.failure);
  if (unscramble) XorScramble(content.bytes, key);
  return std::move(content.bytes);
}

void WriteFileContent(const std::string& fileName, const std::string& text, bool scramble,
                      std::string_view key) {
  std::string scrambled;
  if (scramble) {
    scrambled = text;
    XorScramble(scrambled, key);
  }
  WriteFileSet({{fileName, scramble ? scrambled : text}});
}

}  // namespace uploader
