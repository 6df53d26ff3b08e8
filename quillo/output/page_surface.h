// Picture2 of the preview: the white page surface. What it shows is drawn by its owner
// (the engine draws the page onto the surface's painter).
#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace quillo {

class PageSurface final : public QWidget {
 public:
  using Painting = std::function<void(QPainter&)>;

  PageSurface(Painting paint, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Painting m_Paint;
};

}  // namespace quillo
