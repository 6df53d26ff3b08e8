// The program with "preview" where no window can be shown: it says so and ends normally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "pdf_facts.h"
#include "test_support.h"

namespace quillo {
namespace {

TEST(PreviewProgram, WithoutADisplayThePreviewFailsWithItsMessageAndTheJobEnds) {
  test::TempDir dir;
  std::filesystem::copy(QUILLO_JOBS "/cp852/job", dir.Path());
  const std::string command = "cd '" + dir.Path().string() +
                              "' && env QT_QPA_PLATFORM=offscreen '" QUILLO_PROGRAM
                              "' preview 2>&1; echo \"exit $?\"";
  EXPECT_EQ(test::CommandOutput(command),
            "quillo: Hiba a Preview függvényben: No display: the preview window cannot be shown\n"
            "exit 0\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "print.rtf"));
}

}  // namespace
}  // namespace quillo
