#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillo::platform {

namespace {

// Closes on every path out; a read file's close cannot lose data, so its result is moot.
class ReadDescriptor {
 public:
  explicit ReadDescriptor(int fd) : m_Fd(fd) {}
  ~ReadDescriptor() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  ReadDescriptor(const ReadDescriptor&) = delete;
  ReadDescriptor& operator=(const ReadDescriptor&) = delete;
  int Get() const { return m_Fd; }

 private:
  int m_Fd;
};

int OpenForReading(const std::filesystem::path& path) {
  int fd;
  // Non-blocking: should a FIFO be put under the name after the check, opening it still
  // returns at once, and fstat refuses it.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Reads to the end, not just the size seen at opening: files under /proc say 0, and a file
// may grow meanwhile. Reads straight into the text. Returns 0 or the errno value.
int ReadToEnd(int fd, std::string& bytes, std::size_t expected) {
  constexpr std::size_t kLeastRoom = 1 << 16;
  std::size_t done = 0;
  bytes.resize(expected + 1);  // one more, so that the end shows without growing
  for (;;) {
    if (done == bytes.size()) bytes.resize(std::max(2 * bytes.size(), kLeastRoom));
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return 0;
}

FileContent Failed(FileFailure failure) { return {{}, std::move(failure)}; }

}  // namespace

FileContent ReadWholeFile(const std::filesystem::path& path) {
  struct stat info {};
  // Looked at before opening: opening a device can have effects of its own.
  if (::stat(path.c_str(), &info) != 0) return Failed(SystemFailure(path, errno));
  if (!S_ISREG(info.st_mode)) return Failed(WrongKindFailure(path, info.st_mode));

  const ReadDescriptor file(OpenForReading(path));
  if (file.Get() < 0) return Failed(SystemFailure(path, errno));
  if (::fstat(file.Get(), &info) != 0) return Failed(SystemFailure(path, errno));
  if (!S_ISREG(info.st_mode)) return Failed(WrongKindFailure(path, info.st_mode));

  FileContent content;
  if (const int error = ReadToEnd(file.Get(), content.bytes, static_cast<std::size_t>(info.st_size)))
    return Failed(SystemFailure(path, error));
  return content;
}

}  // namespace quillo::platform
