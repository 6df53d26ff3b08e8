#pragma once
// A 64 KiB tmpfs mounted over a folder for the lifetime of the object: a disk that can be
// filled up. Mounting needs root; tests that need it skip themselves for anyone else.
#include <filesystem>

namespace quillo::test {

class SmallDisk {
 public:
  // Mounts over folder; a process whose current directory is folder must change into it
  // again to be on the new disk.
  explicit SmallDisk(std::filesystem::path folder);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }

  // Fills the disk with the file filler until exactly freePages pages of 4 KiB are left.
  void Fill(const std::filesystem::path& filler, int freePages) const;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

bool RunningAsRoot();

}  // namespace quillo::test
