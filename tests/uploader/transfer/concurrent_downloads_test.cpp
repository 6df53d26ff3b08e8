// Two downloads into one folder at the same time, each in a process of its own as two uploaders
// would be: the folder ends with one whole set, never files of both side by side.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "digest.h"
#include "support/race_server_process.h"
#include "support/recording_messages.h"
#include "support/server_data.h"
#include "support/working_directory.h"
#include "uploader/transfer/race_download.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

namespace fs = std::filesystem;
using namespace transfer_test;

const std::string kSep(80, '*');

// Two races of a few megabytes each, so that writing them takes long enough to overlap.
std::string RaceText(char race, std::size_t bytes) {
  std::string text;
  for (unsigned line = 0; text.size() < bytes; ++line)
    text += std::string("Race ") + race + " line " + std::to_string(line) + "\tKov\xE1" + "cs P\xE9ter\r\n";
  return text;
}

class ConcurrentDownloadsTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    data_ = CreateServerData();
    for (const char race : {'1', '2'}) {
      WriteBytes(data_.folder + "/races/" + race + "/n_torzs.txt", RaceText(race, 3'000'000));
      WriteBytes(data_.folder + "/races/" + race + "/n_csucs.txt", RaceText(race, 100'000));
    }
  }

  // Starts one download per race at once, each in a child process, and waits for both. The
  // children start together: each waits until the other is up.
  static std::vector<int> DownloadBothAtOnce(const std::string& baseUrl) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    std::vector<pid_t> children;
    for (const char* race : {"download:1", "download:2"}) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(ready[1]);
        char start;
        (void)!::read(ready[0], &start, 1);
        RecordingMessages quiet;
        try {
          DownloadRace(kUser, kPassword, race, baseUrl);
        } catch (...) {
          ::_exit(3);
        }
        ::_exit(quiet.shown.empty() && quiet.asked.empty() ? 0 : 4);
      }
      children.push_back(child);
    }
    ::close(ready[0]);
    ::close(ready[1]);  // end of file: both go
    std::vector<int> statuses;
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    return statuses;
  }

  TemporaryWorkingDirectory directory_;
  ServerData data_;
};

TEST_F(ConcurrentDownloadsTest, TheFolderHoldsOneWholeSetAfterEveryRound) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  for (int round = 1; round <= 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(DownloadBothAtOnce(server.BaseUrl()), (std::vector<int>{0, 0}));
    const std::string body = ReadBytes("n_torzs.txt");
    const std::string top = ReadBytes("n_csucs.txt");
    const std::string covered = body + kSep + top + kSep;
    ASSERT_EQ(body.substr(0, 6), top.substr(0, 6)) << "body and top of different races";
    ASSERT_TRUE(ReadBytes("n_teljes.txt") == covered + race_server::Md5Hex(covered))
        << "n_teljes.txt of another download than " << body.substr(0, 6);
  }
}

enum class LockEntry { Link, Fifo, Folder };

struct LockEntryCase {
  const char* name;
  LockEntry entry;
  int number;
  const char* description;
};

void PrintTo(const LockEntryCase& c, std::ostream* os) { *os << c.name; }

class LockFileEntryTest : public ConcurrentDownloadsTest,
                          public testing::WithParamInterface<LockEntryCase> {};

// What stands under the lock file's name is refused like any file the download writes, and
// nothing of the set is replaced.
TEST_P(LockFileEntryTest, IsRefusedWithItsNameAndTheOldFilesStay) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  WriteBytes("outside/target", "outside");
  switch (GetParam().entry) {
    case LockEntry::Link:
      fs::create_symlink(fs::absolute("outside/target"), ".uploader.lock");
      break;
    case LockEntry::Fifo:
      ASSERT_EQ(::mkfifo(".uploader.lock", 0644), 0);
      break;
    case LockEntry::Folder:
      fs::create_directory(".uploader.lock");
      break;
  }
  WriteBytes("n_torzs.txt", "old\r\n");
  RecordingMessages messages;
  std::optional<Error> error;
  try {
    DownloadRace(kUser, kPassword, "download:42", server.BaseUrl());
  } catch (const Error& caught) {
    error = caught;
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), GetParam().number);
  EXPECT_EQ(error->File(), ".uploader.lock");
  EXPECT_EQ(error->Description(), GetParam().description);
  EXPECT_EQ(ReadBytes("n_torzs.txt"), "old\r\n");
  EXPECT_FALSE(fs::exists("n_teljes.txt"));
  EXPECT_EQ(ReadBytes("outside/target"), "outside");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LockFileEntryTest,
    testing::Values(LockEntryCase{"Link", LockEntry::Link, ELOOP, "Too many levels of symbolic links"},
                    LockEntryCase{"Fifo", LockEntry::Fifo, EINVAL, "Not a regular file"},
                    LockEntryCase{"Folder", LockEntry::Folder, EISDIR, "Is a directory"}),
    [](const testing::TestParamInfo<LockEntryCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace uploader
