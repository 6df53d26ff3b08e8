#include "uploader/ui/transfer_progress_bar.h"

#include <QProgressBar>
#include <algorithm>

namespace uploader {

void ShowTransferProgress(QProgressBar& bar, std::uint64_t done, std::uint64_t total) {
  if (total == 0) {
    bar.setRange(0, 0);
    return;
  }
  bar.setRange(0, 100);
  // Percent rather than bytes: an int holds it at any size, and the bar repaints at most a
  // hundred times however many blocks arrive.
  bar.setValue(static_cast<int>(std::min<std::uint64_t>(done, total) * 100 / total));
}

}  // namespace uploader
