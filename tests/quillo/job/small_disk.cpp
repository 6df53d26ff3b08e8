#include "small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace quillo::test {

SmallDisk::SmallDisk(std::filesystem::path folder) : m_Folder(std::move(folder)) {
  m_Mounted = ::mount("tmpfs", m_Folder.c_str(), "tmpfs", 0, "size=64k") == 0;
}

SmallDisk::~SmallDisk() {
  if (m_Mounted) ::umount2(m_Folder.c_str(), MNT_DETACH);
}

void SmallDisk::Fill(const std::filesystem::path& filler) const {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + filler.string());
  const std::string page(4096, 'f');
  while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) {
  }
  ::close(fd);
}

bool RunningAsRoot() { return ::geteuid() == 0; }

}  // namespace quillo::test
