#include "quillo_engine/page_painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>

namespace quillo::engine {

void PagePainter::paint(QPainter& painter, const DisplayPage& page, const QRectF& target, bool fillPaper) {
  if (page.width <= 0 || page.height <= 0 || target.isEmpty()) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / page.width, target.height() / page.height);
  if (fillPaper) painter.fillRect(QRectF(0, 0, page.width, page.height), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const RuleItem& rule : page.content.rules) {
    QPen pen(Qt::black, static_cast<qreal>(rule.width));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(rule.x1, rule.y1), QPointF(rule.x2, rule.y2));
  }
  painter.setPen(Qt::black);
  // Every face is drawn at its em size and scaled per run: one font instance per face
  // instead of one per face and size keeps font set-up out of the drawing time.
  QList<quint32> glyphs;
  QList<QPointF> positions;
  for (const GlyphRunItem& item : page.content.glyphRuns) {
    const QRawFont& raw = fonts_.rawFont(item.face);
    if (!raw.isValid() || item.glyphs.empty() || item.size <= 0) continue;
    const qreal scale = static_cast<qreal>(item.size) / raw.pixelSize();
    glyphs.resize(static_cast<qsizetype>(item.glyphs.size()));
    positions.resize(static_cast<qsizetype>(item.glyphs.size()));
    for (std::size_t i = 0; i < item.glyphs.size(); ++i) {
      glyphs[static_cast<qsizetype>(i)] = item.glyphs[i];
      positions[static_cast<qsizetype>(i)] = QPointF(item.xs[i] / scale, 0);
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.save();
    painter.translate(0, static_cast<qreal>(item.y));
    painter.scale(scale, scale);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
  }
  painter.restore();
}

}  // namespace quillo::engine
