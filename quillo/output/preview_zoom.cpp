#include "quillo/output/preview_zoom.h"

#include <cmath>

namespace quillo {

int RoundHalfEven(double value) {
  // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
  return static_cast<int>(std::nearbyint(value));
}

double WholePageZoom(int innerHeight) { return (innerHeight - kWholePageSpare) / kPageHeightMm; }

double ResizeZoom(int innerHeight) { return WholePageZoom(innerHeight) + 1; }

int FitZoom(int innerHeight) { return RoundHalfEven(WholePageZoom(innerHeight)); }

QSize PageSurfaceSize(double zoom) {
  const int width = RoundHalfEven(kPageWidthMm * zoom);
  return {width, RoundHalfEven(width / kPageWidthMm * kPageHeightMm)};
}

}  // namespace quillo
