#pragma once
// Two programs replacing the same set of files in one folder at once could leave files of
// both side by side. FolderLock makes them take turns: an exclusive flock on a lock file in
// the folder, held for the lifetime of the object. The lock file stays; removing it would let
// a third program lock a new file while a second still holds the old one.
#include <chrono>
#include <filesystem>

namespace uploader {

inline constexpr const char* kFolderLockName = ".uploader.lock";
inline constexpr std::chrono::seconds kFolderLockWait{30};

class FolderLock {
 public:
  // Waits at most wait for the other holder to finish. Throws Error naming the lock file when
  // the lock is not had in time or the lock file cannot be opened or is no regular file. In a
  // folder where the lock file can neither be created nor opened for want of permission (or on a
  // read-only file system), nothing can be replaced either: it goes on without a lock and the
  // replacement reports the file it fails on.
  explicit FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait = kFolderLockWait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace uploader
