#include "rtf/rtf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace quillo::engine {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileText failure(std::string reason) { return FileText{{}, std::move(reason)}; }

std::string systemReason(int error) { return std::strerror(error); }

// Why a file of this kind is not read; empty for a regular file.
std::string refusal(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return "is a directory";
  return "not a regular file";
}

// Reads to the end into a buffer of the size the file had, one byte more to meet the
// end; a file that grows while being read gets more room, at most limit + 1 bytes so
// that growth past the limit shows. False with errno set when a read fails.
bool readAll(int fd, std::size_t expected, std::size_t limit, std::string& text) {
  text.resize(std::min(expected, limit) + 1);
  std::size_t size = 0;
  while (true) {
    if (size == text.size()) {
      if (size > limit) break;
      text.resize(std::min(limit + 1, size + std::max(size / 2, kChunk)));
    }
    const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  text.resize(size);
  return true;
}

}  // namespace

std::string sizeLimitReason(std::size_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MiB";
}

FileText readFileText(const std::string& path, std::size_t limit) {
  // Non-blocking, so that opening a FIFO with no writer returns at once; fstat then
  // refuses it before any read.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return failure(systemReason(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return failure(systemReason(errno));
  if (std::string why = refusal(info); !why.empty()) return failure(std::move(why));
  if (static_cast<unsigned long long>(info.st_size) > limit) return failure(sizeLimitReason(limit));

  FileText result;
  if (!readAll(file.get(), static_cast<std::size_t>(info.st_size), limit, result.text))
    return failure(systemReason(errno));
  if (result.text.size() > limit) return failure(sizeLimitReason(limit));
  if (result.text.empty()) return failure("is empty");
  return result;
}

}  // namespace quillo::engine
