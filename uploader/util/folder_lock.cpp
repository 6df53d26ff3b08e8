#include "uploader/util/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

#include "uploader/util/error.h"
#include "uploader/util/file_error.h"

namespace uploader {
namespace {

constexpr std::chrono::milliseconds kRetryPause{20};

bool LacksPermission(int errnoValue) {
  return errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS;
}

// O_NONBLOCK: a FIFO under the name must not hold the program; O_NOFOLLOW: a link under the
// name is refused rather than followed to a file elsewhere.
int OpenLockFile(const std::filesystem::path& path) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  // Someone else's lock file that we may not write locks just as well when read.
  if (fd < 0 && LacksPermission(errno)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
  return fd;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
  const std::filesystem::path path = folder / kFolderLockName;
  fd_ = OpenLockFile(path);
  if (fd_ < 0) {
    const int openError = errno;
    if (LacksPermission(openError)) return;
    throw FileError(quillo::platform::SystemFailure(path, openError));
  }
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    const auto failure = quillo::platform::WrongKindFailure(path, status.st_mode);
    ::close(fd_);
    fd_ = -1;
    throw FileError(failure);
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int lockError = errno;
    if (lockError == EINTR) continue;
    if (lockError != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      fd_ = -1;
      const std::string reason = std::generic_category().message(lockError);
      throw Error(lockError,
                  lockError == EWOULDBLOCK
                      ? reason + " (another program is still replacing the files of this folder)"
                      : reason,
                  path.string());
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

FolderLock::~FolderLock() {
  // Closing the last descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace uploader
