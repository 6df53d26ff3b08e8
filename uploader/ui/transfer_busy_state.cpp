#include "uploader/ui/transfer_busy_state.h"

#include <QApplication>
#include <QProgressBar>
#include <QWidget>

#include "uploader/transfer/transport.h"
#include "uploader/ui/transfer_progress_bar.h"

namespace uploader {

TransferBusyState::WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TransferBusyState::WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

TransferBusyState::TransferBusyState(QWidget& window, QProgressBar& bar) : window_(window), bar_(bar) {
  DisableControls();
  ShowTransferProgress(bar_, 0, 0);
  bar_.show();
  SetTransferProgress([this](std::uint64_t done, std::uint64_t total) { OnProgress(done, total); });
  // A request can wait for its first report (name lookup, connecting): show the busy window now.
  RepaintIfDue();
}

TransferBusyState::~TransferBusyState() {
  SetTransferProgress(nullptr);
  bar_.hide();
  RestoreControls();
}

void TransferBusyState::DisableControls() {
  for (QWidget* control : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control == &bar_ || control->isWindow()) continue;
    controls_.emplace_back(control, control->isEnabled());
    control->setEnabled(false);
  }
}

void TransferBusyState::RestoreControls() {
  for (const auto& [control, wasEnabled] : controls_)
    if (control) control->setEnabled(wasEnabled);
}

// Runs inside the transport, under libcurl: nothing may be thrown through it, and a failed
// repaint is no reason to fail the transfer.
void TransferBusyState::OnProgress(std::uint64_t done, std::uint64_t total) {
  try {
    ShowTransferProgress(bar_, done, total);
    RepaintIfDue();
  } catch (...) {
  }
}

void TransferBusyState::RepaintIfDue() {
  if (throttle_.Due(PaintThrottle::Clock::now()))
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace uploader
