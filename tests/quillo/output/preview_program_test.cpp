// The program with "preview" where no window can be shown: it says so and ends normally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "pdf_facts.h"
#include "test_support.h"

namespace quillo {
namespace {

TEST(PreviewProgram, WithoutADisplayThePreviewFailsWithItsMessageAndTheJobEnds) {
  // Named no platform that draws nowhere, no display named, and a display named that is not
  // there (nothing of Qt's own start-up complaints comes before our message).
  for (const char* environment : {"QT_QPA_PLATFORM=offscreen", "-u DISPLAY -u WAYLAND_DISPLAY",
                                  "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9731"}) {
    test::TempDir dir;
    std::filesystem::copy(QUILLO_JOBS "/cp852/job", dir.Path());
    const std::string command = "cd '" + dir.Path().string() + "' && env " + environment +
                                " '" QUILLO_PROGRAM "' preview 2>&1; echo \"exit $?\"";
    EXPECT_EQ(test::CommandOutput(command),
              "quillo: Hiba a Preview függvényben: No display: the preview window cannot be shown\n"
              "exit 0\n")
        << environment;
    EXPECT_TRUE(std::filesystem::exists(dir / "print.rtf")) << environment;
  }
}

}  // namespace
}  // namespace quillo
