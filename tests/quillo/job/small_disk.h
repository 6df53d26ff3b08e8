// A 64 KiB tmpfs mounted over a folder for the lifetime of the object: a job folder whose
// disk can be filled up. Mounting needs root; tests that need it skip themselves otherwise.
#pragma once

#include <filesystem>

namespace quillo::test {

class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path folder);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return m_Mounted; }

  // Fills the disk with the file filler, whole pages at a time, until it refuses one.
  void Fill(const std::filesystem::path& filler) const;

 private:
  std::filesystem::path m_Folder;
  bool m_Mounted = false;
};

bool RunningAsRoot();

}  // namespace quillo::test
