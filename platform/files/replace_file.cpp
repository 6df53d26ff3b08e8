#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>
#include <vector>

namespace quillo::platform {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kEveryoneLessUmask = 0666;
constexpr int kNameAttempts = 100;
// Leaves room for the dot and the suffix within the 255 bytes a name may have.
constexpr std::size_t kLongestBaseName = 200;

// A hidden name beside the file, which no case-insensitive lookup of the name can match.
fs::path NewFileName(const fs::path& path) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = "." + path.filename().string().substr(0, kLongestBaseName) + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return path.parent_path() / name;
}

// The file as it stands under the name: its permissions when it is a regular file.
struct OldFile {
  std::optional<mode_t> mode;          // none: no file (absent, or a symbolic link)
  std::optional<FileFailure> refusal;  // a kind of entry that is never replaced
};

OldFile LookAtOldFile(const fs::path& path) {
  struct stat info {};
  // lstat: a link is replaced itself, so its target is of no concern.
  if (::lstat(path.c_str(), &info) != 0)
    return errno == ENOENT ? OldFile{} : OldFile{std::nullopt, SystemFailure(path, errno)};
  if (S_ISREG(info.st_mode)) return {info.st_mode & 07777, std::nullopt};
  if (S_ISLNK(info.st_mode)) return {};
  return {std::nullopt, WrongKindFailure(path, info.st_mode)};
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

// Makes the rename itself durable. The name already holds the new file whatever this gives,
// so a failure here is not reported as a failed replacement.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileReplacement::FileReplacement(fs::path path, FileAccess access) : m_Path(std::move(path)) {
  const OldFile old = LookAtOldFile(m_Path);
  if (old.refusal) {
    m_Failure = old.refusal;
    return;
  }
  if (access == FileAccess::OwnerOnly) {
    m_FinalMode = kOwnerOnly;
  } else if (old.mode) {
    m_FinalMode = *old.mode | S_IWUSR;
  }
  // Created for the owner alone when the final permissions are set later, so that no one
  // else can open it meanwhile; otherwise as any new file, under the umask.
  const mode_t createMode = m_FinalMode ? kOwnerOnly : kEveryoneLessUmask;
  for (int attempt = 0; attempt < kNameAttempts && m_Fd < 0; ++attempt) {
    m_NewPath = NewFileName(m_Path);
    m_Fd = ::open(m_NewPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
    if (m_Fd < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (m_Fd < 0) {
    const int error = errno;
    m_NewPath.clear();
    Fail(error);
  }
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : m_Path(std::move(other.m_Path)),
      m_NewPath(std::exchange(other.m_NewPath, {})),
      m_FinalMode(other.m_FinalMode),
      m_Fd(std::exchange(other.m_Fd, -1)),
      m_Finished(other.m_Finished),
      m_Failure(std::move(other.m_Failure)) {}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Write(std::string_view bytes) {
  if (m_Failure || m_Finished) return;
  if (const int error = WriteAll(m_Fd, bytes)) Fail(error);
}

void FileReplacement::Finish() {
  if (m_Failure || m_Finished) return;
  // A full disk may show only here, where the file system allocates what was written.
  if (::fsync(m_Fd) != 0) return Fail(errno);
  if (m_FinalMode && ::fchmod(m_Fd, *m_FinalMode) != 0) return Fail(errno);
  const int fd = std::exchange(m_Fd, -1);
  if (::close(fd) != 0 && errno != EINTR) return Fail(errno);
  m_Finished = true;
}

void FileReplacement::Commit() {
  Finish();
  if (m_Failure || m_NewPath.empty()) return;
  if (::rename(m_NewPath.c_str(), m_Path.c_str()) != 0) return Fail(errno);
  m_NewPath.clear();
  SyncFolder(m_Path.parent_path());
}

void FileReplacement::Fail(int errnoValue) {
  m_Failure = SystemFailure(m_Path, errnoValue);
  Discard();
}

void FileReplacement::Discard() {
  if (m_Fd >= 0) ::close(std::exchange(m_Fd, -1));
  if (!m_NewPath.empty()) ::unlink(std::exchange(m_NewPath, {}).c_str());
}

std::optional<FileFailure> ReplaceFile(const fs::path& path, std::string_view bytes, FileAccess access) {
  const FileToReplace file{path, bytes, access};
  return ReplaceFiles({&file, 1});
}

std::optional<FileFailure> ReplaceFiles(std::span<const FileToReplace> files) {
  std::vector<FileReplacement> replacements;
  replacements.reserve(files.size());
  for (const FileToReplace& file : files) {
    FileReplacement& replacement = replacements.emplace_back(file.path, file.access);
    replacement.Write(file.bytes);
    replacement.Finish();
    if (replacement.Failure()) return replacement.Failure();
  }
  for (FileReplacement& replacement : replacements) {
    replacement.Commit();
    if (replacement.Failure()) return replacement.Failure();
  }
  return std::nullopt;
}

}  // namespace quillo::platform
