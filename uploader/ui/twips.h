#pragma once
// The window is laid out in twips, as designed: 15 twips to a pixel at 96 dpi. Pixels here
// are Qt's device-independent pixels, so other resolutions scale as a whole.
#include <QRect>

namespace uploader {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel, halves up.
constexpr int TwipsToPixels(int twips) { return (twips * 2 + kTwipsPerPixel) / (kTwipsPerPixel * 2); }

inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace uploader
