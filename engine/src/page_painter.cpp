#include "quillo_engine/page_painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>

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

}  // namespace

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
  // Pens and glyph runs in page coordinates, set as seldom as possible: every change of
  // state is work for a vector device such as a printer or a PDF writer.
  QPen pen(Qt::black);
  pen.setCapStyle(Qt::SquareCap);
  float penWidth = -1;
  for (const RuleItem& rule : page.content.rules) {
    if (rule.width != penWidth) {
      penWidth = rule.width;
      pen.setWidthF(static_cast<qreal>(penWidth));
      painter.setPen(pen);
    }
    painter.drawLine(QPointF(rule.x1, rule.y1), QPointF(rule.x2, rule.y2));
  }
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
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
}

}  // namespace quillo::engine
