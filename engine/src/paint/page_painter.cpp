#include "paint/page_painter.h"

#include <QGlyphRun>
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

QImage DecodedPictures::image(const PictureData& picture) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (const auto it = images_.find(&picture); it != images_.end()) return it->second;
  QImage decoded =
      QImage::fromData(QByteArrayView(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size())));
  return images_.emplace(&picture, std::move(decoded)).first->second;
}

// The part of the image the crop leaves, scaled into the item's box.
void PagePainter::drawImage(QPainter& painter, const ImageItem& item) {
  const QImage image = pictures_.image(*item.picture);
  if (image.isNull() || item.width <= 0 || item.height <= 0) return;
  const double w = image.width(), h = image.height();
  const QRectF source(item.cropLeft * w, item.cropTop * h, (1.0 - item.cropLeft - item.cropRight) * w,
                      (1.0 - item.cropTop - item.cropBottom) * h);
  if (source.isEmpty()) return;
  painter.drawImage(QRectF(item.x, item.y, item.width, item.height), image, source);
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
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const FillItem& fill : page.content.fills)
    painter.fillRect(QRectF(fill.x, fill.y, fill.width, fill.height), colorOf(fill.color));
  if (!page.content.images.empty()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const ImageItem& item : page.content.images)
      if (item.picture) drawImage(painter, item);
  }
  // Rules on a raster device: filled pixel rectangles, in one pass in device pixels.
  std::vector<const RuleItem*> vectorRules;
  vectorRules.reserve(page.content.rules.size());
  if (paintsPixels(painter)) {
    // Device pixels, a high-density screen's included; a filled rectangle mapped back from
    // them covers exactly those pixels when not antialiased.
    const QTransform toDevice = painter.deviceTransform();
    const QTransform fromDevice = toDevice.inverted();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const RuleItem& rule : page.content.rules) {
      const QRect pixels = rule.style == RuleStyle::Solid ? pixelRect(rule, toDevice) : QRect();
      if (!pixels.isEmpty()) {
        painter.fillRect(fromDevice.mapRect(QRectF(pixels)), colorOf(rule.color));
      } else {
        vectorRules.push_back(&rule);
      }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
  } else {
    for (const RuleItem& rule : page.content.rules) vectorRules.push_back(&rule);
  }
  // Pens and glyph runs in page coordinates, set as seldom as possible: every change of
  // state is work for a vector device such as a printer or a PDF writer.
  QPen pen(Qt::black);
  pen.setCapStyle(Qt::SquareCap);
  float penWidth = -1;
  Rgb penColor = kBlack;
  RuleStyle penDash = RuleStyle::Solid;
  for (const RuleItem* rule : vectorRules) {
    if (rule->width != penWidth || rule->color != penColor || rule->style != penDash) {
      penWidth = rule->width;
      penColor = rule->color;
      penDash = rule->style;
      pen.setWidthF(static_cast<qreal>(penWidth));
      pen.setColor(colorOf(penColor));
      pen.setStyle(penStyle(penDash));
      pen.setCapStyle(penDash == RuleStyle::Solid ? Qt::SquareCap : Qt::FlatCap);
      painter.setPen(pen);
    }
    painter.drawLine(QPointF(rule->x1, rule->y1), QPointF(rule->x2, rule->y2));
  }
  Rgb textColor = kBlack;
  painter.setPen(Qt::black);
  QList<quint32> glyphs;
  QList<QPointF> positions;
  for (const GlyphRunItem& item : page.content.glyphRuns) {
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
      painter.drawGlyphRun(QPointF(0, 0), run);
      continue;
    }
    painter.save();
    painter.setClipRect(QRectF(0, item.clipTop, page.width, item.clipBottom - item.clipTop),
                        painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
  }
}

}  // namespace quillo::engine
