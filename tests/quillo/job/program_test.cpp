// Runs the real quillo program in a temporary job folder, as a user would.
#include <gtest/gtest.h>

#include "program_run.h"
#include "test_support.h"

namespace quillo {
namespace {

using test::ProgramRun;
using test::ReadBytes;
using test::RunQuilloIn;
using test::TempDir;

TEST(QuilloProgram, ConvertsAJobFolderIntoItsFiles) {
  TempDir dir;
  std::filesystem::copy(QUILLO_JOBS "/cp852/job", dir.Path());
  const ProgramRun run = RunQuilloIn(dir.Path(), "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  for (const char* name : {"print.rtf", "druck.log", "druck.src"})
    EXPECT_EQ(ReadBytes(dir / name), ReadBytes(std::filesystem::path(QUILLO_JOBS "/cp852/expected") / name))
        << name;
}

TEST(QuilloProgram, EmptyFolderReportsEachFileAndStillWritesPrintRtf) {
  TempDir dir;
  const ProgramRun run = RunQuilloIn(dir.Path(), "/INTERNATIONAL preview");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.errors,
      "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: page.tmp No such file or directory\n"
      "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: header.tmp No such file or directory\n"
      "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: footer.tmp No such file or directory\n"
      "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: print.txt No such file or directory\n"
      "quillo: Hiba a Preview f\xC3\xBCggv\xC3\xA9nyben: No display: the preview window cannot be shown\n");
  EXPECT_EQ(ReadBytes(dir / "print.rtf"), "{\\header}{\\footer}\\plain\\f0\\fs18 }");
  EXPECT_EQ(ReadBytes(dir / "druck.log"), "");
}

TEST(QuilloProgram, DisplayThatShowsNothingLeavesTheMessagesOnStandardError) {
  for (const char* environment : {"env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:987",
                                  "env QT_QPA_PLATFORM=minimal DISPLAY=:987"}) {
    TempDir dir;
    const ProgramRun run = RunQuilloIn(dir.Path(), "", environment);
    EXPECT_EQ(run.status, 0) << environment;
    EXPECT_NE(
        run.errors.find("quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: print.txt No such file or directory\n"),
        std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadBytes(dir / "print.rtf"),
              "{\\header\\plain\\f0\\fs18}{\\footer\\plain\\f0\\fs18}\\plain\\f0\\fs18 }");
  }
}

}  // namespace
}  // namespace quillo
