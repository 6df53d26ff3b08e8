#include "small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quillo::test {

namespace {

constexpr std::size_t kPage = 4096;

// Writes whole pages until the disk refuses one.
void WritePagesUntilFull(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  const std::string page(kPage, 'f');
  while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) {
  }
  ::close(fd);
}

}  // namespace

SmallDisk::SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill(const std::filesystem::path& filler, int freePages) const {
  // Each one-byte spare holds a page while the filler takes the rest.
  std::vector<std::filesystem::path> spares;
  for (int i = 0; i < freePages; ++i) {
    spares.push_back(folder_ / (".spare-" + std::to_string(i)));
    const int fd = ::open(spares.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, "s", 1) != 1) throw std::runtime_error("disk too small for the spares");
    ::close(fd);
  }
  WritePagesUntilFull(filler);
  for (const auto& spare : spares) std::filesystem::remove(spare);
}

bool RunningAsRoot() { return ::geteuid() == 0; }

}  // namespace quillo::test
