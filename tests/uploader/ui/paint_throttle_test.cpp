#include "uploader/ui/paint_throttle.h"

#include <gtest/gtest.h>

#include <vector>

namespace uploader {
namespace {

using std::chrono::milliseconds;

struct ThrottleCase {
  const char* name;
  std::vector<int> momentsMs;
  std::vector<bool> due;
};
void PrintTo(const ThrottleCase& c, std::ostream* os) { *os << c.name; }

class PaintThrottleTest : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(PaintThrottleTest, RepaintsAtMostEveryFiftyMilliseconds) {
  PaintThrottle throttle;
  const PaintThrottle::Clock::time_point start{};
  std::vector<bool> due;
  for (const int ms : GetParam().momentsMs) due.push_back(throttle.Due(start + milliseconds(ms)));
  EXPECT_EQ(due, GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PaintThrottleTest,
    ::testing::Values(
        ThrottleCase{"FirstAlways", {1000}, {true}},
        ThrottleCase{"BurstGivesOne", {0, 1, 10, 49}, {true, false, false, false}},
        // measured from the last repaint, not from the last report
        ThrottleCase{"FromLastRepaint", {0, 30, 50, 60, 99, 100}, {true, false, true, false, false, true}},
        ThrottleCase{"SlowReportsAllRepaint", {0, 1000, 2000}, {true, true, true}}));

}  // namespace
}  // namespace uploader
