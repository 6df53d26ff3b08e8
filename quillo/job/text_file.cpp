#include "quillo/job/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "quillo/job/code_page.h"
#include "quillo/job/messages.h"

namespace quillo {

namespace {

void ShowFileError(std::string_view message, const std::filesystem::path& path, int error) {
  std::string text(message);
  text += path.string();
  text += "\r\n";
  text += std::strerror(error);
  ShowMessage(text);
}

// Closes on every path out; a failed close of a written file is reported by the caller.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_Fd(fd) {}
  ~FileDescriptor() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_Fd; }
  bool Close() {
    const int fd = m_Fd;
    m_Fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int m_Fd;
};

// Reads up to size bytes; a file that shrinks while being read yields what it holds.
// Returns 0 or the error number.
int ReadAll(int fd, std::string& text, size_t size) {
  text.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, text.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  text.resize(done);
  return 0;
}

int WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    done += static_cast<size_t>(put);
  }
  return 0;
}

void ClearReadOnly(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if ((info.st_mode & S_IWUSR) == 0) ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR);
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& path, bool convert) {
  // Non-blocking so that a FIFO under a job file's name cannot hold the job.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    ShowFileError(kReadErrorMessage, path, errno);
    return {};
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    ShowFileError(kReadErrorMessage, path, errno);
    return {};
  }
  // A directory opens but has no text; reading it gives the error to report.
  const size_t size = S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) : 1;
  std::string text;
  int error = ReadAll(file.Get(), text, size);
  if (error == 0 && !S_ISREG(info.st_mode)) text.clear();
  if (error == 0 && !file.Close()) error = errno;
  if (error != 0) {
    ShowFileError(kReadErrorMessage, path, error);
    return {};
  }
  if (convert) ConvertCodePage(text);
  return text;
}

void WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  ClearReadOnly(path);
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.Get() < 0) {
    ShowFileError(kWriteErrorMessage, path, errno);
    return;
  }
  int error = WriteAll(file.Get(), text);
  if (error == 0 && !file.Close()) error = errno;
  if (error != 0) ShowFileError(kWriteErrorMessage, path, error);
}

}  // namespace quillo
