#include "uploader/ui/paint_throttle.h"

namespace uploader {

bool PaintThrottle::Due(Clock::time_point now) {
  if (lastPaint_ && now - *lastPaint_ < interval_) return false;
  lastPaint_ = now;
  return true;
}

}  // namespace uploader
