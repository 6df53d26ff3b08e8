#pragma once
// How often a window blocked by a transfer may stop to repaint: often enough to look alive,
// seldom enough that painting does not slow the transfer down.
#include <chrono>
#include <optional>

namespace uploader {

inline constexpr std::chrono::milliseconds kRepaintInterval{50};

// Decides, for a stream of moments, which of them may repaint: the first one, and then each one
// at least the interval after the last one that did.
class PaintThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PaintThrottle(Clock::duration interval = kRepaintInterval) : interval_(interval) {}

  bool Due(Clock::time_point now);

 private:
  Clock::duration interval_;
  std::optional<Clock::time_point> lastPaint_;
};

}  // namespace uploader
