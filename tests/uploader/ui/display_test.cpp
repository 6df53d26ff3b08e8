#include "uploader/ui/display.h"

#include <gtest/gtest.h>

namespace uploader {
namespace {

struct DisplayCase {
  DisplayEnvironment environment;
  bool expected;
};

const char* Shown(const char* value) { return value == nullptr ? "(unset)" : value; }

void PrintTo(const DisplayCase& c, std::ostream* os) {
  *os << "QT_QPA_PLATFORM=" << Shown(c.environment.qpaPlatform)
      << " WAYLAND_DISPLAY=" << Shown(c.environment.waylandDisplay)
      << " DISPLAY=" << Shown(c.environment.x11Display);
}

class HasDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(HasDisplayTest, NeedsAPlatformThatShowsTheWindow) {
  EXPECT_EQ(HasDisplay(GetParam().environment), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, HasDisplayTest,
                         ::testing::Values(DisplayCase{{nullptr, nullptr, nullptr}, false},
                                           DisplayCase{{"", "", ""}, false},
                                           DisplayCase{{nullptr, nullptr, ":0"}, true},
                                           DisplayCase{{nullptr, "wayland-0", nullptr}, true},
                                           DisplayCase{{"offscreen", nullptr, ":0"}, false},
                                           DisplayCase{{"minimal:enable_fonts", nullptr, ":0"}, false},
                                           DisplayCase{{"xcb", nullptr, nullptr}, true},
                                           DisplayCase{{"wayland;xcb", nullptr, nullptr}, true}));

}  // namespace
}  // namespace uploader
