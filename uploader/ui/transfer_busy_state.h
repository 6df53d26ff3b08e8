#pragma once
// What a window looks like while its transfer blocks it.
#include <QPointer>
#include <utility>
#include <vector>

#include "uploader/ui/paint_throttle.h"

class QProgressBar;
class QWidget;

namespace uploader {

// While it lives, window shows that a transfer runs: the wait cursor, its controls disabled and
// bar shown with the transport's progress. From the progress reports the window repaints, at
// most every kRepaintInterval, with user input held back, so it stays painted yet cannot be
// used. Construct it right before the transfer; whatever ends the transfer, its destruction
// puts cursor, controls and bar back as they were and stops listening to the transport.
// One at a time: it installs the transport's only progress callback.
class TransferBusyState {
 public:
  TransferBusyState(QWidget& window, QProgressBar& bar);
  ~TransferBusyState();
  TransferBusyState(const TransferBusyState&) = delete;
  TransferBusyState& operator=(const TransferBusyState&) = delete;

 private:
  // Sets the wait cursor for its lifetime; first member, so it is put back last.
  class WaitCursor {
   public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
  };

  void DisableControls();
  void RestoreControls();
  void OnProgress(std::uint64_t done, std::uint64_t total);
  void RepaintIfDue();

  WaitCursor waitCursor_;
  QWidget& window_;
  QProgressBar& bar_;
  PaintThrottle throttle_;
  std::vector<std::pair<QPointer<QWidget>, bool>> controls_;  // each control and its former state
};

}  // namespace uploader
