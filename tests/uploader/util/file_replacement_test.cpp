// A writer killed in the middle of replacing a file: the name still holds the old file, byte
// for byte, and what was written so far lies beside it under a hidden name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/files/replace_file.h"
#include "temp_dir.h"

namespace uploader {
namespace {

using quillo::platform::FileAccess;
using quillo::platform::FileReplacement;

enum class KilledAfter { Write, Finish };

void PrintTo(KilledAfter stage, std::ostream* os) {
  *os << (stage == KilledAfter::Write ? "Write" : "Finish");
}

// Replaces path in a child that tells through the pipe when it has reached stage, then waits
// to be killed.
pid_t StartWriter(const std::string& path, const std::string& text, KilledAfter stage, int ready) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  FileReplacement replacement(path, FileAccess::Kept);
  replacement.Write(text.substr(0, text.size() / 2));
  if (stage == KilledAfter::Finish) {
    replacement.Write(text.substr(text.size() / 2));
    replacement.Finish();
  }
  const char reached = replacement.Failure() ? 'f' : 'r';
  if (::write(ready, &reached, 1) != 1) ::_exit(1);
  for (;;) ::pause();
}

std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class KilledWriterTest : public ::testing::TestWithParam<KilledAfter> {
 protected:
  testing::TempDir dir_;
};

TEST_P(KilledWriterTest, LeavesTheOldFileWhole) {
  const std::string path = dir_.File("print.rtf");
  const std::string old = testing::AllByteValues() + std::string(100000, 'o');
  testing::WriteBytes(path, old);
  const std::string text(4 << 20, 'n');
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);

  const pid_t writer = StartWriter(path, text, GetParam(), ready[1]);
  char reached = 0;
  ASSERT_EQ(::read(ready[0], &reached, 1), 1);
  ::kill(writer, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ::close(ready[0]);
  ::close(ready[1]);

  EXPECT_EQ(reached, 'r');
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(testing::ReadBytes(path), old);
  const std::vector<std::string> names = EntriesOf(dir_.File(""));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].starts_with(".print.rtf.")) << names[0];
  EXPECT_EQ(names[1], "print.rtf");
  const std::string written = testing::ReadBytes(dir_.File(names[0]));
  EXPECT_EQ(written, GetParam() == KilledAfter::Write ? text.substr(0, text.size() / 2) : text);
}

INSTANTIATE_TEST_SUITE_P(Stages, KilledWriterTest,
                         ::testing::Values(KilledAfter::Write, KilledAfter::Finish));

}  // namespace
}  // namespace uploader
