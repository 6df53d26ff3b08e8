// Files replaced atomically: the new content goes into a new file beside the old one, is
// flushed to the disk and only then renamed over the name. No failure, kill or full disk
// can leave a cut file under a name that people and programs rely on.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/file_failure.h"

namespace quillo::platform {

// The permissions the file has once replaced.
enum class FileAccess {
  Kept,       // the old file's with owner write added ("read-only" is cleared), or 0666 less
              // the umask for a file that is new
  OwnerOnly,  // 0600, new or replaced: for texts that hold a password
};

// One replacement in progress. Order of calls: Write any number of times, Finish, Commit.
// Until Commit the name is untouched. The first failure sticks: later calls do nothing, and
// the new file is removed. A replacement destroyed before Commit removes its new file too.
//
// Under the name, a symbolic link is replaced by the new file (its target is never opened);
// a directory, FIFO, device or socket is refused before anything is created.
class FileReplacement {
 public:
  FileReplacement(std::filesystem::path path, FileAccess access);
  ~FileReplacement();
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&&) = delete;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view bytes);
  // Flushes the new file to the disk and gives it its permissions; the name is not yet touched.
  void Finish();
  // Renames the finished file over the name, then flushes the folder.
  void Commit();

  const std::optional<FileFailure>& Failure() const { return m_Failure; }

 private:
  void Fail(int errnoValue);
  void Discard();

  std::filesystem::path m_Path;
  std::filesystem::path m_NewPath;
  std::optional<mode_t> m_FinalMode;  // none: as created, 0666 less the umask
  int m_Fd = -1;
  bool m_Finished = false;
  std::optional<FileFailure> m_Failure;
};

// Replaces the file at path by bytes. Nothing on success.
std::optional<FileFailure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                                       FileAccess access = FileAccess::Kept);

struct FileToReplace {
  std::filesystem::path path;
  std::string_view bytes;
  FileAccess access = FileAccess::Kept;
};

// Replaces the files as one set: every new file is written and flushed before the first
// rename, so a failure while writing (naming the file that failed) leaves every old file as
// it was. Only a failing rename, which needs the folder itself to change meanwhile, can
// leave the set half replaced.
std::optional<FileFailure> ReplaceFiles(std::span<const FileToReplace> files);

}  // namespace quillo::platform
