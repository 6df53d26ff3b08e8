// Drawing laid-out pages onto any Qt paint device.
#pragma once

#include <QRectF>

#include "quillo_engine/display_list.h"
#include "quillo_engine/font_book.h"

class QPainter;

namespace quillo::engine {

// Paints display pages with the faces of the FontBook that laid them out; create one
// per target and paint any number of pages with it.
class PagePainter {
 public:
  explicit PagePainter(const FontBook& fonts) : fonts_(fonts) {}

  // Draws the page scaled into `target` (in the painter's coordinates), paper white
  // behind it when `fillPaper` is set.
  void paint(QPainter& painter, const DisplayPage& page, const QRectF& target, bool fillPaper = true);

 private:
  const FontBook& fonts_;
};

}  // namespace quillo::engine
