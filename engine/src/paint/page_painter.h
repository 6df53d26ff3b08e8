// Drawing laid-out pages onto any Qt paint device.
#pragma once

#include <QRawFont>
#include <QRectF>
#include <map>
#include <utility>

#include "fonts/font_book.h"
#include "layout/display_list.h"

class QPainter;

namespace quillo::engine {

// Paints display pages with the faces of the FontBook that laid them out; create one
// per target and paint any number of pages with it (it keeps each face at each size it
// has drawn, so that the pages after the first cost no font set-up).
class PagePainter {
 public:
  explicit PagePainter(const FontBook& fonts) : fonts_(fonts) {}

  // Draws the page scaled into `target` (in the painter's coordinates), paper white
  // behind it when `fillPaper` is set.
  void paint(QPainter& painter, const DisplayPage& page, const QRectF& target, bool fillPaper = true);

 private:
  // The face at an em size of `size` twips, made once.
  const QRawFont& sized(int face, float size);

  const FontBook& fonts_;
  std::map<std::pair<int, float>, QRawFont> sized_;
};

}  // namespace quillo::engine
