// Drawing laid-out pages onto any Qt paint device.
#pragma once

#include <QImage>
#include <QRawFont>
#include <QRectF>
#include <map>
#include <mutex>
#include <utility>

#include "fonts/font_book.h"
#include "layout/display_list.h"

class QPainter;

namespace quillo::engine {

// Pictures decoded once and kept for every later painting of them.
class DecodedPictures {
 public:
  // The picture's image; a null image when its data does not decode.
  QImage image(const PictureData& picture);

 private:
  std::mutex mutex_;
  std::map<const PictureData*, QImage> images_;  // the pictures outlive this
};

// Paints display pages with the faces of the FontBook that laid them out; create one
// per target and paint any number of pages with it (it keeps each face at each size it
// has drawn, so that the pages after the first cost no font set-up).
class PagePainter {
 public:
  // Pictures are decoded into `pictures` when given (so that they are decoded once for
  // all painters), else into the painter's own store.
  explicit PagePainter(const FontBook& fonts, DecodedPictures* pictures = nullptr)
      : fonts_(fonts), pictures_(pictures != nullptr ? *pictures : ownPictures_) {}

  // Draws the page scaled into `target` (in the painter's coordinates), paper white
  // behind it when `fillPaper` is set.
  void paint(QPainter& painter, const DisplayPage& page, const QRectF& target, bool fillPaper = true);

 private:
  // The face at an em size of `size` twips, made once.
  const QRawFont& sized(int face, float size);

  void drawImage(QPainter& painter, const ImageItem& item);

  const FontBook& fonts_;
  DecodedPictures ownPictures_;
  DecodedPictures& pictures_;
  std::map<std::pair<int, float>, QRawFont> sized_;
};

}  // namespace quillo::engine
