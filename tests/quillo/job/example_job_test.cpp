// The example job of examples/, the one scripts/demo runs, through the real program: a
// result list with a long bordered table and a nested table, and a header table.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"
#include "test_support.h"

namespace quillo {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(ExampleJob, WritesTheReferencePrintRtfAndLog) {
  TempDir job;
  for (const char* name : {"page.txt", "header.txt", "footer.txt", "print.txt"})
    std::filesystem::copy_file(std::filesystem::path(QUILLO_EXAMPLES) / name, job / name);
  const test::ProgramRun run = test::RunQuilloIn(job.Path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  const std::filesystem::path reference = QUILLO_JOBS "/example";
  EXPECT_EQ(ReadBytes(job / "print.rtf"), ReadBytes(reference / "print.rtf"));
  // The check reports the nested table of the last row; the print is right all the same.
  EXPECT_EQ(ReadBytes(job / "druck.log"), ReadBytes(reference / "druck.log"));
}

}  // namespace
}  // namespace quillo
