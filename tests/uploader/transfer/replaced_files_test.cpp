// The files the download and the upload write, whatever stands under their names: a link, a
// FIFO, a read-only file, a full disk. Against the real race-server on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "digest.h"
#include "small_disk.h"
#include "support/race_server_process.h"
#include "support/recording_messages.h"
#include "support/server_data.h"
#include "support/working_directory.h"
#include "uploader/transfer/race_download.h"
#include "uploader/transfer/race_upload.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

namespace fs = std::filesystem;
using namespace transfer_test;
using quillo::test::RunningAsRoot;
using quillo::test::SmallDisk;

const std::string kVers = "Verseny\r\n";
const std::string kVszam = "1\t2\r\n";
const std::string kKateg = "N\xD5I\r\n";
const std::string kCovered = kRaceBody + std::string(80, '*') + kRaceTop + std::string(80, '*');
const std::string kPayload = kUser + "\n" + kPassword + "\n" + kVers + std::string(100, '*') + "\n" + kVszam +
                             std::string(100, '*') + "\n" + kKateg + std::string(100, '*');

// Every file a transfer writes, with what it holds after a successful one.
const std::map<std::string, std::string>& NewContents() {
  static const std::map<std::string, std::string> contents = {
      {"n_teljes.txt", kCovered + race_server::Md5Hex(kCovered)},
      {"n_torzs.txt", kRaceBody},
      {"n_csucs.txt", kRaceTop},
      {"md5base.txt", kPayload},
      {"md5.txt", race_server::Md5Hex(kPayload)},
  };
  return contents;
}

std::string OldContent(const std::string& name) { return "old " + name + "\r\n"; }

enum class Transfer { Download, Upload };

Transfer WriterOf(const std::string& name) {
  return name.starts_with("md5") ? Transfer::Upload : Transfer::Download;
}

// The error the transfer ended with, if any.
std::optional<Error> RunTransfer(Transfer transfer, const std::string& baseUrl) {
  try {
    if (transfer == Transfer::Download)
      DownloadRace(kUser, kPassword, "download:42", baseUrl);
    else
      UploadRace(kUser, kPassword, baseUrl);
  } catch (const Error& error) {
    return error;
  }
  return std::nullopt;
}

struct ErrorFacts {
  int number;
  std::string file;
  std::string description;
  bool operator==(const ErrorFacts&) const = default;
};

ErrorFacts FactsOf(const std::optional<Error>& error) {
  if (!error) return {0, "(no error)", ""};
  return {error->Number(), error->File(), error->Description()};
}

void PrintTo(const ErrorFacts& facts, std::ostream* os) {
  *os << facts.number << " " << facts.file << ": " << facts.description;
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

class ReplacedFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ::umask(022);
    ClearProxyEnvironment();
    data_ = CreateServerData();
    WriteBytes("N_VERS.TXT", kVers);
    WriteBytes("N_VSZAM.TXT", kVszam);
    WriteBytes("N_KATEG.TXT", kKateg);
  }
  void WriteOldFiles() const {
    for (const auto& [name, content] : NewContents()) WriteBytes(name, OldContent(name));
  }
  // Every written name but except still holds its old content.
  void ExpectOldFilesBut(const std::string& except) const {
    for (const auto& [name, content] : NewContents()) {
      if (name == except) continue;
      EXPECT_EQ(ReadBytes(name), OldContent(name)) << name;
    }
  }
  bool UploadArrived() const { return fs::exists(fs::path(data_.folder) / "uploads"); }

  TemporaryWorkingDirectory directory_;
  ServerData data_;
  RecordingMessages messages_{true};
};

enum class Kind { Link, Fifo, ReadOnly };

struct EntryCase {
  std::string name;
  Kind kind;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name << (c.kind == Kind::Link ? " link" : c.kind == Kind::Fifo ? " fifo" : " read-only");
}

class EntryUnderWrittenNameTest : public ReplacedFilesTest, public testing::WithParamInterface<EntryCase> {};

// A link is replaced and its target left alone (it was made writable and overwritten before).
TEST_P(EntryUnderWrittenNameTest, LinkIsReplacedFifoRefusedReadOnlyFileReplaced) {
  const EntryCase& c = GetParam();
  RaceServerProcess server(data_.folder, data_.usersFile);
  WriteOldFiles();
  const fs::path target = "outside/target.txt";
  WriteBytes(target, "outside\r\n");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  fs::remove(c.name);
  if (c.kind == Kind::Link) fs::create_symlink(fs::absolute(target), c.name);
  if (c.kind == Kind::Fifo) {
    ASSERT_EQ(::mkfifo(c.name.c_str(), 0644), 0);
  }
  if (c.kind == Kind::ReadOnly) {
    WriteBytes(c.name, OldContent(c.name));
    ASSERT_EQ(::chmod(c.name.c_str(), 0444), 0);
  }

  const std::optional<Error> error = RunTransfer(WriterOf(c.name), server.BaseUrl());

  if (c.kind == Kind::Fifo) {
    EXPECT_EQ(FactsOf(error), (ErrorFacts{EINVAL, c.name, "Not a regular file"}));
    EXPECT_TRUE(S_ISFIFO(ModeOf(c.name)));
    ExpectOldFilesBut(c.name);
    EXPECT_FALSE(UploadArrived());
  } else {
    EXPECT_EQ(FactsOf(error), FactsOf(std::nullopt));
    EXPECT_TRUE(S_ISREG(ModeOf(c.name)));
    EXPECT_EQ(ReadBytes(c.name), NewContents().at(c.name));
    EXPECT_EQ(ModeOf(c.name) & 07777, c.name == "md5base.txt" ? 0600u : 0644u);
  }
  EXPECT_EQ(ReadBytes(target), "outside\r\n");
  EXPECT_EQ(ModeOf(target) & 07777, 0444u);
}

std::vector<EntryCase> EveryNameAndKind() {
  std::vector<EntryCase> cases;
  for (const auto& [name, content] : NewContents())
    for (const Kind kind : {Kind::Link, Kind::Fifo, Kind::ReadOnly}) cases.push_back({name, kind});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Names, EntryUnderWrittenNameTest, testing::ValuesIn(EveryNameAndKind()));

struct ModeCase {
  mode_t old;  // 0: no old files
  mode_t md5;  // md5.txt afterwards; md5base.txt is always 0600
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << std::oct << "old " << c.old; }

class SideFileModeTest : public ReplacedFilesTest, public testing::WithParamInterface<ModeCase> {};

// md5base.txt holds the password in clear: it was 0644 like any other file.
TEST_P(SideFileModeTest, Md5baseIsForItsOwnerOnly) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  for (const char* name : {"md5base.txt", "md5.txt"}) {
    if (GetParam().old == 0) continue;
    WriteBytes(name, OldContent(name));
    ASSERT_EQ(::chmod(name, GetParam().old), 0);
  }
  ASSERT_EQ(FactsOf(RunTransfer(Transfer::Upload, server.BaseUrl())), FactsOf(std::nullopt));
  EXPECT_EQ(ModeOf("md5base.txt") & 07777, 0600u);
  EXPECT_EQ(ModeOf("md5.txt") & 07777, GetParam().md5);
  EXPECT_EQ(ReadBytes("md5base.txt"), kPayload);
}

INSTANTIATE_TEST_SUITE_P(OldModes, SideFileModeTest,
                         testing::Values(ModeCase{0, 0644}, ModeCase{0644, 0644}, ModeCase{0640, 0640},
                                         ModeCase{0444, 0644}, ModeCase{0666, 0666}));

struct FullDiskCase {
  Transfer transfer;
  int freePages;  // each file of the race takes one page
  std::string failing;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.freePages << " free, " << c.failing; }

class FullDiskTest : public ReplacedFilesTest, public testing::WithParamInterface<FullDiskCase> {
 protected:
  void SetUp() override {
    if (!RunningAsRoot()) GTEST_SKIP() << "mounting a small disk needs root";
    disk_.emplace(directory_.Path());
    ASSERT_TRUE(disk_->Mounted());
    fs::current_path(directory_.Path());  // onto the disk mounted over it
    ReplacedFilesTest::SetUp();
    WriteOldFiles();
  }
  static std::set<std::string> Entries() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
  }

  std::optional<SmallDisk> disk_;
};

// The error names the file, and no file of the set is replaced: a full disk used to leave a
// new n_teljes.txt beside old n_torzs.txt and n_csucs.txt.
TEST_P(FullDiskTest, LeavesEveryOldFileAndNamesTheFileThatFailed) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  const std::set<std::string> before = Entries();
  disk_->Fill("filler", GetParam().freePages);

  const std::optional<Error> error = RunTransfer(GetParam().transfer, server.BaseUrl());

  EXPECT_EQ(FactsOf(error), (ErrorFacts{ENOSPC, GetParam().failing, "No space left on device"}));
  ExpectOldFilesBut("");
  std::set<std::string> after = Entries();
  after.erase("filler");
  after.erase(".uploader.lock");  // empty and kept by design, so that downloads take turns
  EXPECT_EQ(after, before);       // no new file left behind under any name
  EXPECT_TRUE(messages_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskTest,
                         testing::Values(FullDiskCase{Transfer::Download, 0, "n_teljes.txt"},
                                         FullDiskCase{Transfer::Download, 1, "n_torzs.txt"},
                                         FullDiskCase{Transfer::Download, 2, "n_csucs.txt"},
                                         FullDiskCase{Transfer::Upload, 0, "md5base.txt"},
                                         FullDiskCase{Transfer::Upload, 1, "md5.txt"}));

}  // namespace
}  // namespace uploader
