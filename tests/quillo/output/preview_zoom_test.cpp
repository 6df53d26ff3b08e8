// The preview's zoom arithmetic at the window sizes the design was checked with.
#include "quillo/output/preview_zoom.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(PreviewZoom, WholePageFitAndResizeZoomOfAnInnerHeight) {
  const struct {
    int innerHeight;
    double wholePage;
    int fit;
  } cases[] = {
      {694, 2.0, 2},
      {700, 600.0 / 297, 2},  // 2.0202: fit rounds down to 2
      {620, 520.0 / 297, 2},  // 1.7508: fit rounds up
      {1169, 1069.0 / 297, 4},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(WholePageZoom(c.innerHeight), c.wholePage) << c.innerHeight;
    EXPECT_DOUBLE_EQ(ResizeZoom(c.innerHeight), c.wholePage + 1) << c.innerHeight;
    EXPECT_EQ(FitZoom(c.innerHeight), c.fit) << c.innerHeight;
  }
}

TEST(PreviewZoom, PageSurfaceIsA4FromTheRoundedWidth) {
  const struct {
    double zoom;
    int width;
    int height;
  } cases[] = {
      {3.0, 630, 891},
      {2.0, 420, 594},
      {600.0 / 297 + 1, 634, 897},  // 634.24 -> 634, then 634 / 210 x 297 = 896.66 -> 897
      {0.5, 105, 148},              // 148.5: a tie goes to the even neighbour
  };
  for (const auto& c : cases) EXPECT_EQ(PageSurfaceSize(c.zoom), QSize(c.width, c.height)) << c.zoom;
}

TEST(PreviewZoom, TiesRoundToEven) {
  for (const auto& [value, rounded] : {std::pair{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {2.51, 3}})
    EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

}  // namespace
}  // namespace quillo
