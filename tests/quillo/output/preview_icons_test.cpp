// The toolbar's pictures: never blank, and greyed for a disabled button except "PDF".
#include "quillo/output/preview_icons.h"

#include <gtest/gtest.h>

#include <QImage>

namespace quillo {
namespace {

int InkedPixels(const QIcon& icon, QIcon::Mode mode) {
  const QImage image = icon.pixmap(QSize(24, 24), 1.0, mode).toImage();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
  return inked;
}

TEST(PreviewIcons, OurDrawingsAreNeverBlankAndHaveTheirOwnDisabledPicture) {
  for (const char* key : {"FirstPage", "PrevPage", "NextPage", "LastPage", "ZoomIn", "ZoomOut", "Zoom100",
                          "Print", "PDF", "Exit"}) {
    const QIcon drawn = DrawnToolbarIcon(QLatin1String(key));
    EXPECT_GT(InkedPixels(drawn, QIcon::Normal), 20) << key;
    EXPECT_EQ(drawn.availableSizes(QIcon::Disabled).isEmpty(), std::string_view(key) == "PDF") << key;
    EXPECT_GT(InkedPixels(ToolbarIcon(QLatin1String(key)), QIcon::Normal), 20) << key;
  }
}

}  // namespace
}  // namespace quillo
