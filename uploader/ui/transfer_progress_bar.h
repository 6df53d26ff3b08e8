#pragma once
// The progress of a transfer as a QProgressBar shows it.
#include <cstdint>

class QProgressBar;

namespace uploader {

// Percent of total done (capped at 100) while the total is known; a busy bar without a value
// while it is not (total 0).
void ShowTransferProgress(QProgressBar& bar, std::uint64_t done, std::uint64_t total);

}  // namespace uploader
