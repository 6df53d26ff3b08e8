// Picture1 of the preview: the frame around the page surface. Its whole area is a black
// hatch of lines running from top left to bottom right; a white box with a one-pixel black
// outline from (14, 14) to (width - 15, height - 15) leaves a black line around the page
// surface, which sits at (15, 15) inside it.
#pragma once

#include <QWidget>

namespace quillo {

// Where the page surface starts inside the frame, and how much wider and higher the frame
// is than the surface.
inline constexpr int kPageFrameInset = 15;
inline constexpr int kPageFrameExtra = 2 * kPageFrameInset;

class PageFrame final : public QWidget {
 public:
  explicit PageFrame(QWidget* parent = nullptr);

 protected:
  // Drawn from the frame's size alone, so every repaint gives the same picture.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillo
