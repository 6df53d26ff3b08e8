// The arithmetic of the preview's page surface. The surface always has the proportions of
// an A4 page, 210 x 297 mm; the zoom is screen pixels per millimetre of that page, and
// every size is in logical pixels of the window's client area ("inner" size).
#pragma once

#include <QSize>

namespace quillo {

inline constexpr double kPageWidthMm = 210.0;
inline constexpr double kPageHeightMm = 297.0;
// Room kept free below the whole page, in pixels.
inline constexpr int kWholePageSpare = 100;

// Twips per logical pixel, as the window was designed.
inline constexpr int kTwipsPerPixel = 15;

// Twips as whole pixels, rounded up: a size given as a least value stays a least value.
constexpr int TwipsToPixelsUp(int twips) { return (twips + kTwipsPerPixel - 1) / kTwipsPerPixel; }

// The smallest outer size of the window: 5200 x 7900 twips.
inline constexpr QSize kMinimumOuterSize(TwipsToPixelsUp(5200), TwipsToPixelsUp(7900));

// To the nearest whole number, a tie to the even neighbour.
int RoundHalfEven(double value);

// The zoom at which the page is the inner height less kWholePageSpare pixels high.
double WholePageZoom(int innerHeight);

// The zoom a resize sets: one step above the whole page.
double ResizeZoom(int innerHeight);

// The whole-page zoom rounded: zooming out is possible while the zoom is above it.
int FitZoom(int innerHeight);

// Width a = 210 x zoom rounded, height b = a / 210 x 297 rounded (from the rounded width).
QSize PageSurfaceSize(double zoom);

}  // namespace quillo
