#include "quillo/output/page_surface.h"

#include <QPainter>

namespace quillo {

PageSurface::PageSurface(Painting paint, QWidget* parent) : QWidget(parent), m_Paint(std::move(paint)) {
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
}

void PageSurface::paintEvent(QPaintEvent* /*event*/) {
  // On a high-density screen the painter carries the device pixel ratio: the engine's
  // text and lines are drawn at the screen's own resolution.
  QPainter painter(this);
  m_Paint(painter);
}

}  // namespace quillo
