#include "platform/qt/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace quillo::platform {
namespace {

// Drawn on a 48 x 48 grid and scaled; the colours are those of the preview's buttons.
constexpr double kGrid = 48.0;
constexpr std::array kSizes{16, 24, 32, 48, 64, 128, 256};
const QColor kLine(0x33, 0x33, 0x33);
const QColor kAccent(0x2F, 0x6D, 0xB5);
const QColor kMark(0xC8, 0x20, 0x1E);

// A sheet with a folded corner and the lines of a result list.
void DrawSheet(QPainter& painter) {
  QPainterPath sheet;
  sheet.moveTo(9.5, 3.5);
  sheet.lineTo(30.5, 3.5);
  sheet.lineTo(39.5, 12.5);
  sheet.lineTo(39.5, 44.5);
  sheet.lineTo(9.5, 44.5);
  sheet.closeSubpath();
  painter.setPen(QPen(kLine, 2));
  painter.setBrush(Qt::white);
  painter.drawPath(sheet);
  painter.drawPolyline(QPolygonF{{30.5, 3.5}, {30.5, 12.5}, {39.5, 12.5}});
  painter.setPen(QPen(kLine, 2, Qt::SolidLine, Qt::FlatCap));
  for (double y = 20; y <= 38; y += 6) {
    painter.drawLine(QPointF(14, y), QPointF(19, y));
    painter.drawLine(QPointF(22, y), QPointF(35, y));
  }
}

// The report: its title line in the accent colour, the first place marked.
void DrawReport(QPainter& painter) {
  DrawSheet(painter);
  painter.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(14, 11), QPointF(27, 11));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMark);
  painter.drawEllipse(QPointF(16.5, 20), 3, 3);
}

// The race data going to the server and back: two arrows over the sheet.
void DrawTransfer(QPainter& painter) {
  DrawSheet(painter);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kAccent);
  painter.drawPolygon(QPolygonF{{25, 4}, {36, 16}, {29, 16}, {29, 27}, {21, 27}, {21, 16}, {14, 16}});
  painter.setBrush(kMark);
  painter.drawPolygon(QPolygonF{{38, 47}, {47, 37}, {41, 37}, {41, 28}, {35, 28}, {35, 37}, {29, 37}});
}

}  // namespace

QImage DrawProgramIcon(Program program, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.scale(size / kGrid, size / kGrid);
  if (program == Program::Quillo)
    DrawReport(painter);
  else
    DrawTransfer(painter);
  return image;
}

QIcon ProgramIcon(Program program) {
  QIcon icon;
  for (const int size : kSizes) icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(program, size)));
  return icon;
}

}  // namespace quillo::platform
