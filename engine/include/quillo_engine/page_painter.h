// Drawing laid-out pages onto any Qt paint device.
#pragma once

#include <map>
#include <utility>

#include <QRawFont>
#include <QRectF>

#include "quillo_engine/display_list.h"
#include "quillo_engine/font_book.h"

class QPainter;

namespace quillo::engine {

// Paints display pages with the faces of the FontBook that laid them out. Keeps the
// faces scaled to each size it has drawn; create one per target and paint any number
// of pages with it.
class PagePainter {
 public:
  explicit PagePainter(const FontBook& fonts) : fonts_(fonts) {}

  // Draws the page scaled into `target` (in the painter's coordinates), paper white
  // behind it when `fillPaper` is set.
  void paint(QPainter& painter, const DisplayPage& page, const QRectF& target, bool fillPaper = true);

 private:
  const QRawFont& font(int face, float size);

  const FontBook& fonts_;
  std::map<std::pair<int, float>, QRawFont> scaled_;
};

}  // namespace quillo::engine
