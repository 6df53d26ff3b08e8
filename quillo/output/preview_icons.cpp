#include "quillo/output/preview_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <array>

namespace quillo {

namespace {

// The pictures are drawn on a 16 x 16 grid and scaled to each size asked for.
constexpr double kGrid = 16.0;
constexpr std::array kSizes{16, 22, 24, 32, 48, 64};

struct Ink {
  QColor line;
  QColor accent;
  QColor paper;
  QColor mark;
};

const Ink kNormal{QColor(0x33, 0x33, 0x33), QColor(0x2F, 0x6D, 0xB5), QColor(Qt::white),
                  QColor(0xC8, 0x20, 0x1E)};
const Ink kDisabled{QColor(0xA6, 0xA6, 0xA6), QColor(0xB4, 0xB4, 0xB4), QColor(0xF2, 0xF2, 0xF2),
                    QColor(0xB4, 0xB4, 0xB4)};

using Drawing = void (*)(QPainter&, const Ink&, int size);

void Triangle(QPainter& painter, const Ink& ink, QPointF a, QPointF b, QPointF c) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink.accent);
  painter.drawPolygon(QPolygonF{a, b, c});
}

void DrawFirstPage(QPainter& painter, const Ink& ink, int) {
  painter.fillRect(QRectF(3, 3, 2, 10), ink.accent);
  Triangle(painter, ink, {12, 3}, {12, 13}, {6, 8});
}

void DrawPrevPage(QPainter& painter, const Ink& ink, int) {
  Triangle(painter, ink, {11, 3}, {11, 13}, {5, 8});
}

void DrawNextPage(QPainter& painter, const Ink& ink, int) {
  Triangle(painter, ink, {5, 3}, {5, 13}, {11, 8});
}

void DrawLastPage(QPainter& painter, const Ink& ink, int) {
  Triangle(painter, ink, {4, 3}, {4, 13}, {10, 8});
  painter.fillRect(QRectF(11, 3, 2, 10), ink.accent);
}

void DrawMagnifier(QPainter& painter, const Ink& ink) {
  painter.setPen(QPen(ink.line, 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(10.5, 10.5), QPointF(14, 14));
  painter.setPen(QPen(ink.line, 1.5));
  painter.setBrush(ink.paper);
  painter.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
  painter.setPen(QPen(ink.accent, 1.5));
  painter.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
}

void DrawZoomIn(QPainter& painter, const Ink& ink, int) {
  DrawMagnifier(painter, ink);
  painter.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}

void DrawZoomOut(QPainter& painter, const Ink& ink, int) { DrawMagnifier(painter, ink); }

void DrawPage(QPainter& painter, const Ink& ink) {
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(9.5, 1.5);
  page.lineTo(12.5, 4.5);
  page.lineTo(12.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  painter.setPen(QPen(ink.line, 1));
  painter.setBrush(ink.paper);
  painter.drawPath(page);
}

// The whole page: a sheet with its lines of text.
void DrawZoom100(QPainter& painter, const Ink& ink, int) {
  DrawPage(painter, ink);
  painter.setPen(QPen(ink.accent, 1));
  for (const double y : {5.5, 7.5, 9.5, 11.5}) painter.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

void DrawPrint(QPainter& painter, const Ink& ink, int) {
  painter.setPen(QPen(ink.line, 1));
  painter.setBrush(ink.paper);
  painter.drawRect(QRectF(4.5, 1.5, 7, 5));
  painter.setBrush(ink.line);
  painter.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
  painter.setBrush(ink.paper);
  painter.drawRect(QRectF(4.5, 10.5, 7, 4));
  painter.fillRect(QRectF(11.5, 8, 1.5, 1.5), ink.accent);
}

// A sheet with a red band; the band says "PDF" where there is room to read it.
void DrawPdf(QPainter& painter, const Ink& ink, int size) {
  DrawPage(painter, ink);
  const QRectF band(1.5, 8, 13, 5);
  painter.fillRect(band, ink.mark);
  if (size < 24) return;
  const QRectF device = painter.transform().mapRect(band);
  painter.resetTransform();
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(static_cast<int>(device.height() * 0.8));
  painter.setFont(font);
  painter.setPen(ink.paper);
  painter.drawText(device, Qt::AlignCenter, QStringLiteral("PDF"));
}

// An open door with an arrow leading out.
void DrawExit(QPainter& painter, const Ink& ink, int) {
  painter.setPen(QPen(ink.line, 1));
  painter.setBrush(ink.paper);
  painter.drawRect(QRectF(2.5, 1.5, 7, 13));
  painter.setPen(QPen(ink.accent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPointF(6.5, 8), QPointF(14, 8));
  painter.drawPolyline(QPolygonF{{11.5, 5.5}, {14, 8}, {11.5, 10.5}});
}

struct Button {
  const char* key;
  Drawing draw;
  std::array<const char*, 2> themeNames;
  bool disabledPicture;
};

const std::array<Button, 10> kButtons{{
    {"FirstPage", DrawFirstPage, {"go-first", nullptr}, true},
    {"PrevPage", DrawPrevPage, {"go-previous", nullptr}, true},
    {"NextPage", DrawNextPage, {"go-next", nullptr}, true},
    {"LastPage", DrawLastPage, {"go-last", nullptr}, true},
    {"ZoomIn", DrawZoomIn, {"zoom-in", nullptr}, true},
    {"ZoomOut", DrawZoomOut, {"zoom-out", nullptr}, true},
    {"Zoom100", DrawZoom100, {"zoom-fit-best", nullptr}, true},
    {"Print", DrawPrint, {"document-print", nullptr}, true},
    {"PDF", DrawPdf, {"application-pdf", "document-save-as"}, false},
    {"Exit", DrawExit, {"application-exit", "window-close"}, true},
}};

const Button* FindButton(const QString& key) {
  for (const Button& button : kButtons)
    if (key == QLatin1String(button.key)) return &button;
  return nullptr;
}

QPixmap Picture(Drawing draw, int size, const Ink& ink) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kGrid, size / kGrid);
  draw(painter, ink, size);
  return pixmap;
}

}  // namespace

QIcon DrawnToolbarIcon(const QString& key) {
  const Button* button = FindButton(key);
  if (button == nullptr) return {};
  QIcon icon;
  for (const int size : kSizes) {
    icon.addPixmap(Picture(button->draw, size, kNormal), QIcon::Normal);
    if (button->disabledPicture) icon.addPixmap(Picture(button->draw, size, kDisabled), QIcon::Disabled);
  }
  return icon;
}

QIcon ToolbarIcon(const QString& key) {
  const Button* button = FindButton(key);
  if (button == nullptr) return {};
  for (const char* name : button->themeNames)
    if (name != nullptr && QIcon::hasThemeIcon(QLatin1String(name)))
      return QIcon::fromTheme(QLatin1String(name));
  return DrawnToolbarIcon(key);
}

}  // namespace quillo
