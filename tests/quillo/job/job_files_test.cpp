#include "quillo/job/job_files.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace quillo {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(FindJobFile, FindsTheNameRegardlessOfLetterCase) {
  const struct {
    std::vector<std::string> present;
    std::string found;
  } cases[] = {
      {{"print.txt"}, "print.txt"},
      {{"PRINT.TXT"}, "PRINT.TXT"},
      {{"Print.txt"}, "Print.txt"},
      {{"PRINT.TXT", "print.txt", "Print.Txt"}, "print.txt"},  // an exact match wins
      {{"Print.TXT", "PRINT.TXT"}, "PRINT.TXT"},               // otherwise the smallest name
      {{"print.txt.bak", "xprint.txt"}, "print.txt"},          // nothing found: the name itself
      {{}, "print.txt"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const std::string& name : c.present) WriteBytes(dir / name, name);
    EXPECT_EQ(FindJobFile(dir.Path(), "print.txt"), dir / c.found) << c.found;
  }
}

TEST(FindJobFile, EmptyFolderMeansTheWorkingDirectoryAndKeepsThePathRelative) {
  EXPECT_EQ(FindJobFile({}, "no-such-job-file.txt"), std::filesystem::path("no-such-job-file.txt"));
}

}  // namespace
}  // namespace quillo
