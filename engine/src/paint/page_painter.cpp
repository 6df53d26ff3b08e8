#include "paint/page_painter.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <vector>

namespace quillo::engine {
namespace {

// Restores the painter however painting ends, an exception included.
class SavedState {
 public:
  explicit SavedState(QPainter& painter) : painter_(painter) { painter_.save(); }
  ~SavedState() { painter_.restore(); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  QPainter& painter_;
};

// A raster device shades the pixels a rule covers in part: a thin rule at its exact width
// becomes a grey smear over two pixels. Vector targets (PDF, printers, recordings) keep
// exact widths.
bool paintsPixels(QPainter& painter) {
  if (dynamic_cast<QPagedPaintDevice*>(painter.device()) != nullptr) return false;
  const QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr) return false;
  const QPaintEngine::Type type = engine->type();
  return type != QPaintEngine::Picture && type != QPaintEngine::SVG && type != QPaintEngine::Pdf;
}

// The device pixels a horizontal or vertical rule covers: at least one pixel thick, on
// whole pixels, its square caps as long as the snapped thickness so that borders meet at
// corners. Empty for any other rule, or when `toDevice` turns or shears.
QRect pixelRect(const RuleItem& rule, const QTransform& toDevice) {
  if (toDevice.isRotating()) return {};
  const bool horizontal = rule.y1 == rule.y2;
  if (!horizontal && rule.x1 != rule.x2) return {};
  const QPointF a = toDevice.map(QPointF(rule.x1, rule.y1));
  const QPointF b = toDevice.map(QPointF(rule.x2, rule.y2));
  const double scale = horizontal ? std::abs(toDevice.m22()) : std::abs(toDevice.m11());
  const double thick = std::max(1.0, std::round(static_cast<double>(rule.width) * scale));
  const double across = horizontal ? a.y() : a.x();
  const double from = std::min(horizontal ? a.x() : a.y(), horizontal ? b.x() : b.y()) - thick / 2;
  const double to = std::max(horizontal ? a.x() : a.y(), horizontal ? b.x() : b.y()) + thick / 2;
  const auto start = static_cast<int>(std::lround(across - thick / 2));
  const auto lo = static_cast<int>(std::lround(from));
  const auto hi = std::max(lo + 1, static_cast<int>(std::lround(to)));
  const auto n = static_cast<int>(thick);
  return horizontal ? QRect(lo, start, hi - lo, n) : QRect(start, lo, n, hi - lo);
}

QColor colorOf(Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// Dots and dashes in multiples of the rule's width, as Qt's dash patterns count them.
Qt::PenStyle penStyle(RuleStyle style) {
  switch (style) {
    case RuleStyle::Dotted:
      return Qt::DotLine;
    case RuleStyle::Dashed:
      return Qt::DashLine;
    case RuleStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

}  // namespace

QImage DecodedPictures::image(const PictureData& picture, QSize size) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (picture.pixelWidth > 0 && picture.pixelHeight > 0)
    size = size.boundedTo(QSize(picture.pixelWidth, picture.pixelHeight));
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->picture != &picture || it->size != size) continue;
    kept_.splice(kept_.begin(), kept_, it);
    return it->image;
  }
  QByteArray data =
      QByteArray::fromRawData(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Decoders that can, decode straight to the smaller size without the whole image.
  const QSize own = reader.size();
  if (own.isValid() && size.isValid() && !size.isEmpty() &&
      (size.width() < own.width() || size.height() < own.height()))
    reader.setScaledSize(size.boundedTo(own));
  QImage image = reader.read();
  const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
  if (image.isNull() || bytes > budget_) return image;
  while (!kept_.empty() && bytes_ + bytes > budget_) {
    bytes_ -= static_cast<std::size_t>(kept_.back().image.sizeInBytes());
    kept_.pop_back();
  }
  kept_.push_front(Kept{&picture, size, image});
  bytes_ += bytes;
  return image;
}

std::size_t DecodedPictures::bytesKept() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

// The part of the image the crop leaves, scaled into the item's box; the image decoded
// at the size the device shows the whole of it.
void PagePainter::drawImage(QPainter& painter, const ImageItem& item) {
  if (item.width <= 0 || item.height <= 0) return;
  const double shownX = 1.0 - item.cropLeft - item.cropRight, shownY = 1.0 - item.cropTop - item.cropBottom;
  if (!(shownX > 0) || !(shownY > 0)) return;
  const QRectF box(item.x, item.y, item.width, item.height);
  const QSizeF device = painter.deviceTransform().mapRect(box).size();
  const QSize wanted(static_cast<int>(std::min(1e6, std::ceil(device.width() / shownX))),
                     static_cast<int>(std::min(1e6, std::ceil(device.height() / shownY))));
  const QImage image = pictures_.image(*item.picture, wanted.expandedTo(QSize(1, 1)));
  if (image.isNull()) return;
  const double w = image.width(), h = image.height();
  const QRectF source(item.cropLeft * w, item.cropTop * h, shownX * w, shownY * h);
  if (source.isEmpty()) return;
  painter.drawImage(box, image, source);
}

const QRawFont& PagePainter::sized(int face, float size) {
  const auto key = std::make_pair(face, size);
  if (const auto it = sized_.find(key); it != sized_.end()) return it->second;
  QRawFont raw = fonts_.rawFont(face);
  if (raw.isValid()) raw.setPixelSize(static_cast<qreal>(size));
  return sized_.emplace(key, std::move(raw)).first->second;
}

void PagePainter::paint(QPainter& painter, const DisplayPage& page, const QRectF& target, bool fillPaper) {
  if (page.width <= 0 || page.height <= 0 || target.isEmpty()) return;
  const SavedState saved(painter);
  painter.translate(target.topLeft());
  painter.scale(target.width() / page.width, target.height() / page.height);
  if (fillPaper) painter.fillRect(QRectF(0, 0, page.width, page.height), Qt::white);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  paintLayer(painter, page, false);
  if (page.hasFront()) paintLayer(painter, page, true);
}

void PagePainter::paintLayer(QPainter& painter, const DisplayPage& page, bool front) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Each kind of item of all the page's parts in turn, so that a shared header is drawn
  // in the same order as one of the page's own.
  page.forEachPart(front, [&](const Fragment& part, float dx, float dy) {
    for (const FillItem& fill : part.fills)
      painter.fillRect(QRectF(fill.x + dx, fill.y + dy, fill.width, fill.height), colorOf(fill.color));
  });
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  page.forEachPart(front, [&](const Fragment& part, float dx, float dy) {
    for (ImageItem item : part.images) {
      item.x += dx;
      item.y += dy;
      if (item.picture) drawImage(painter, item);
    }
  });
  // Rules on a raster device: filled pixel rectangles, in one pass in device pixels.
  std::vector<RuleItem> vectorRules;
  const bool pixels = paintsPixels(painter);
  // Device pixels, a high-density screen's included; a filled rectangle mapped back from
  // them covers exactly those pixels when not antialiased.
  const QTransform toDevice = painter.deviceTransform();
  const QTransform fromDevice = toDevice.inverted();
  if (pixels) painter.setRenderHint(QPainter::Antialiasing, false);
  page.forEachPart(front, [&](const Fragment& part, float dx, float dy) {
    for (const RuleItem& item : part.rules) {
      const RuleItem rule{item.x1 + dx, item.y1 + dy, item.x2 + dx, item.y2 + dy,
                          item.width,   item.color,   item.style};
      const QRect covered = pixels && rule.style == RuleStyle::Solid ? pixelRect(rule, toDevice) : QRect();
      if (!covered.isEmpty()) {
        painter.fillRect(fromDevice.mapRect(QRectF(covered)), colorOf(rule.color));
      } else {
        vectorRules.push_back(rule);
      }
    }
  });
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Pens and glyph runs in page coordinates, set as seldom as possible: every change of
  // state is work for a vector device such as a printer or a PDF writer.
  QPen pen(Qt::black);
  pen.setCapStyle(Qt::SquareCap);
  float penWidth = -1;
  Rgb penColor = kBlack;
  RuleStyle penDash = RuleStyle::Solid;
  for (const RuleItem& rule : vectorRules) {
    if (rule.width != penWidth || rule.color != penColor || rule.style != penDash) {
      penWidth = rule.width;
      penColor = rule.color;
      penDash = rule.style;
      pen.setWidthF(static_cast<qreal>(penWidth));
      pen.setColor(colorOf(penColor));
      pen.setStyle(penStyle(penDash));
      pen.setCapStyle(penDash == RuleStyle::Solid ? Qt::SquareCap : Qt::FlatCap);
      painter.setPen(pen);
    }
    painter.drawLine(QPointF(rule.x1, rule.y1), QPointF(rule.x2, rule.y2));
  }
  Rgb textColor = kBlack;
  painter.setPen(Qt::black);
  QList<quint32> glyphs;
  QList<QPointF> positions;
  page.forEachPart(front, [&](const Fragment& part, float dx, float dy) {
    for (const GlyphRunItem& item : part.glyphRuns) {
      if (item.glyphs.empty() || item.size <= 0) continue;
      const QRawFont& raw = sized(item.face, item.size);
      if (!raw.isValid()) continue;
      glyphs.resize(static_cast<qsizetype>(item.glyphs.size()));
      positions.resize(static_cast<qsizetype>(item.glyphs.size()));
      for (std::size_t i = 0; i < item.glyphs.size(); ++i) {
        glyphs[static_cast<qsizetype>(i)] = item.glyphs[i];
        positions[static_cast<qsizetype>(i)] = QPointF(item.xs[i], item.y);
      }
      if (item.color != textColor) {
        textColor = item.color;
        painter.setPen(colorOf(textColor));
      }
      QGlyphRun run;
      run.setRawFont(raw);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      if (!item.clipped()) {
        painter.drawGlyphRun(QPointF(dx, dy), run);
        continue;
      }
      painter.save();
      painter.setClipRect(QRectF(0, item.clipTop + dy, page.width, item.clipBottom - item.clipTop),
                          painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
      painter.drawGlyphRun(QPointF(dx, dy), run);
      painter.restore();
    }
  });
}

}  // namespace quillo::engine
