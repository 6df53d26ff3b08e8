// The files a job writes (print.rtf, druck.log, druck.src), whatever stands under their
// names: a link, a FIFO, a read-only file, a full disk. Through the quillo program in its
// job folder; "preview" without a display writes everything and prints nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <vector>

#include "program_run.h"
#include "small_disk.h"
#include "test_support.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunQuilloIn;
using test::TempDir;
using test::WriteBytes;

const fs::path kJob = QUILLO_JOBS "/cp852/job";
const fs::path kExpected = QUILLO_JOBS "/cp852/expected";
const std::vector<std::string> kWrittenNames = {"print.rtf", "druck.log", "druck.src"};
const std::string kWriteError = "quillo: Hiba f\xC3\xA1jl \xC3\xADr\xC3\xA1sakor: ";
const std::string kNoPreview =
    "quillo: Hiba a Preview f\xC3\xBCggv\xC3\xA9nyben: No display: the preview window cannot be shown\n";

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

std::string OldContent(const std::string& name) { return "old " + name + "\r\n"; }

enum class Kind { Link, Fifo, ReadOnly };

struct EntryCase {
  std::string name;
  Kind kind;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name << (c.kind == Kind::Link ? " link" : c.kind == Kind::Fifo ? " fifo" : " read-only");
}

std::vector<EntryCase> EveryNameAndKind() {
  std::vector<EntryCase> cases;
  for (const std::string& name : kWrittenNames)
    for (const Kind kind : {Kind::Link, Kind::Fifo, Kind::ReadOnly}) cases.push_back({name, kind});
  return cases;
}

void MakeEntry(const fs::path& path, Kind kind, const fs::path& target) {
  if (kind == Kind::Link) fs::create_symlink(target, path);
  if (kind == Kind::Fifo) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  }
  if (kind == Kind::ReadOnly) {
    WriteBytes(path, OldContent(path.filename().string()));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  }
}

class EntryUnderWrittenNameTest : public testing::TestWithParam<EntryCase> {};

// A link is replaced and its target left alone (it was made writable and overwritten before);
// a FIFO is refused (the job used to wait on it for ever).
TEST_P(EntryUnderWrittenNameTest, LinkIsReplacedFifoRefusedReadOnlyFileReplaced) {
  const EntryCase& c = GetParam();
  ::umask(022);
  TempDir dir;
  TempDir outside;
  fs::copy(kJob, dir.Path());
  const fs::path target = outside / "target.rtf";
  WriteBytes(target, "outside\r\n");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  MakeEntry(dir / c.name, c.kind, target);

  const test::ProgramRun run = RunQuilloIn(dir.Path(), "preview");

  EXPECT_EQ(run.status, 0);
  if (c.kind == Kind::Fifo) {
    EXPECT_EQ(run.errors, kWriteError + c.name + " Not a regular file\n" + kNoPreview);
    EXPECT_TRUE(S_ISFIFO(ModeOf(dir / c.name)));
  } else {
    EXPECT_EQ(run.errors, kNoPreview);
    EXPECT_TRUE(S_ISREG(ModeOf(dir / c.name)));
    EXPECT_EQ(ModeOf(dir / c.name) & 07777, 0644u);
  }
  for (const std::string& name : kWrittenNames) {
    if (c.kind == Kind::Fifo && name == c.name) continue;
    EXPECT_EQ(ReadBytes(dir / name), ReadBytes(kExpected / name)) << name;
  }
  EXPECT_EQ(ReadBytes(target), "outside\r\n");
  EXPECT_EQ(ModeOf(target) & 07777, 0444u);
}

INSTANTIATE_TEST_SUITE_P(Names, EntryUnderWrittenNameTest, testing::ValuesIn(EveryNameAndKind()));

std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Every file is named with the reason, the old ones stay byte for byte, and no new file is
// left behind under any name.
TEST(FullDisk, LeavesEveryOldFileAndNamesEachFileThatFailed) {
  if (!test::RunningAsRoot()) GTEST_SKIP() << "mounting a small disk needs root";
  TempDir dir;
  test::SmallDisk disk(dir.Path());
  ASSERT_TRUE(disk.Mounted());
  fs::copy(kJob, dir.Path());
  for (const std::string& name : kWrittenNames) WriteBytes(dir / name, OldContent(name));
  disk.Fill(dir / "filler", 0);
  const std::set<std::string> before = EntriesOf(dir.Path());

  const test::ProgramRun run = RunQuilloIn(dir.Path(), "preview");

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, kWriteError + "druck.log No space left on device\n" + kWriteError +
                            "druck.src No space left on device\n" + kWriteError +
                            "print.rtf No space left on device\n" + kNoPreview);
  for (const std::string& name : kWrittenNames) EXPECT_EQ(ReadBytes(dir / name), OldContent(name)) << name;
  EXPECT_EQ(EntriesOf(dir.Path()), before);
}

}  // namespace
}  // namespace quillo
