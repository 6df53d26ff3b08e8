#include "quillo/output/page_frame.h"

#include <QPainter>

namespace quillo {

PageFrame::PageFrame(QWidget* parent) : QWidget(parent) {
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
}

void PageFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Qt's "forward" diagonal is the Windows "downward" one: top left to bottom right.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(QBrush(Qt::black, Qt::FDiagPattern));
  // A box to the full extent, as the original draws it: its right and bottom edges fall
  // just outside the frame.
  painter.drawRect(0, 0, width(), height());
  painter.setBrush(Qt::white);
  // A 1-pixel stroke of a w x h rectangle covers w + 1 pixels: (14, 14) to (width - 15, height - 15).
  const int inner = kPageFrameInset - 1;
  painter.drawRect(inner, inner, width() - 2 * kPageFrameInset + 1, height() - 2 * kPageFrameInset + 1);
}

}  // namespace quillo
