// Drawing laid-out pages onto any Qt paint device.
#pragma once

#include <QImage>
#include <QRawFont>
#include <QRectF>
#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <utility>

#include "fonts/font_book.h"
#include "layout/display_list.h"

class QPainter;

namespace quillo::engine {

// Pictures decoded when a page draws them, at the size it draws them, kept for later
// paintings up to a budget of bytes: the ones drawn longest ago go first. A document of
// many large pictures so holds a few at screen or printer size, never all at full size.
class DecodedPictures {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

  explicit DecodedPictures(std::size_t budget = kDefaultBudget) : budget_(budget) {}

  // The picture's image at `size` pixels, or at its own size when that is smaller; a null
  // image when its data does not decode. An image larger than the budget is not kept.
  QImage image(const PictureData& picture, QSize size);
  // The bytes of the images kept.
  std::size_t bytesKept();

 private:
  struct Kept {
    const PictureData* picture;  // the pictures outlive this
    QSize size;
    QImage image;
  };
  std::mutex mutex_;
  std::list<Kept> kept_;  // the one drawn last first
  std::size_t bytes_ = 0;
  std::size_t budget_;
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
  // The page's drawing, or (`front`) what stands in front of its text.
  void paintLayer(QPainter& painter, const DisplayPage& page, bool front);

  // The face at an em size of `size` twips, made once.
  const QRawFont& sized(int face, float size);

  void drawImage(QPainter& painter, const ImageItem& item);

  const FontBook& fonts_;
  DecodedPictures ownPictures_;
  DecodedPictures& pictures_;
  std::map<std::pair<int, float>, QRawFont> sized_;
};

}  // namespace quillo::engine
