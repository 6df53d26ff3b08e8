#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "uploader/util/file_error.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

// Closes the descriptor on every path out. A written file is closed with Close(), which
// reports a failed close: on some file systems that is where a full disk first shows.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw FileError(errno);
  }

 private:
  int fd_;
};

int OpenOrThrow(const std::string& fileName, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(fileName.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(errno);
  return fd;
}

std::string ReadAll(int fd) {
  struct stat info {};
  std::string bytes;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno);
    }
    if (got == 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// A read-only file is one its owner may not write; giving that permission back is what
// clearing the read-only attribute means here. Other permission bits stay as they are.
void MakeWritableIfReadOnly(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) return;  // absent: open creates it
  if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) != 0) return;
  if (::chmod(fileName.c_str(), (info.st_mode & 07777) | S_IWUSR) != 0) throw FileError(errno);
}

}  // namespace

std::string ReadFileContent(const std::string& fileName, bool unscramble, std::string_view key) {
  FileDescriptor file(OpenOrThrow(fileName, O_RDONLY));
  std::string text = ReadAll(file.Get());
  if (unscramble) XorScramble(text, key);
  return text;
}

void WriteFileContent(const std::string& fileName, const std::string& text, bool scramble,
                      std::string_view key) {
  std::string scrambled;
  if (scramble) {
    scrambled = text;
    XorScramble(scrambled, key);
  }
  MakeWritableIfReadOnly(fileName);
  FileDescriptor file(OpenOrThrow(fileName, O_WRONLY | O_CREAT | O_TRUNC, 0666));
  WriteAll(file.Get(), scramble ? scrambled : text);
  file.Close();
}

}  // namespace uploader
