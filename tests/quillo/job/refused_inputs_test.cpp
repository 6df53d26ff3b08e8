// A job file that is no regular file is reported with its name and the reason and counts as
// empty, where a FIFO used to hold the job and /dev/zero to fill its memory. Through the
// quillo program in its job folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "program_run.h"
#include "test_support.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

enum class Kind { Fifo, LinkToDevZero, Folder };

struct InputCase {
  Kind kind;
  std::string reason;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << (c.kind == Kind::Fifo ? "fifo" : c.kind == Kind::Folder ? "folder" : "link to /dev/zero");
}

class RefusedInputTest : public testing::TestWithParam<InputCase> {};

TEST_P(RefusedInputTest, BodyIsReportedAndTheJobGoesOnWithoutIt) {
  test::TempDir dir;
  fs::copy(QUILLO_JOBS "/cp852/job", dir.Path());
  fs::remove(dir / "PRINT.TXT");
  const fs::path body = dir / "print.txt";
  if (GetParam().kind == Kind::Fifo) {
    ASSERT_EQ(::mkfifo(body.c_str(), 0644), 0);
  }
  if (GetParam().kind == Kind::LinkToDevZero) fs::create_symlink("/dev/zero", body);
  if (GetParam().kind == Kind::Folder) fs::create_directory(body);

  const test::ProgramRun run = test::RunQuilloIn(dir.Path(), "preview");

  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: print.txt " + GetParam().reason +
                            "\nquillo: Hiba a Preview f\xC3\xBC"
                            "ggv\xC3\xA9nyben: No display: the preview window cannot be shown\n");
  EXPECT_EQ(test::ReadBytes(dir / "druck.log"), "");
  EXPECT_TRUE(fs::is_regular_file(dir / "print.rtf"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedInputTest,
                         testing::Values(InputCase{Kind::Fifo, "Not a regular file"},
                                         InputCase{Kind::LinkToDevZero, "Not a regular file"},
                                         InputCase{Kind::Folder, "Is a directory"}));

}  // namespace
}  // namespace quillo
