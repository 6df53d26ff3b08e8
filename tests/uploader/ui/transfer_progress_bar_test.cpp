#include "uploader/ui/transfer_progress_bar.h"

#include <gtest/gtest.h>

#include <QProgressBar>

namespace uploader {
namespace {

struct ProgressCase {
  std::uint64_t done;
  std::uint64_t total;
  int maximum;
  int value;  // -1: no value (busy bar)
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.done << " of " << c.total; }

class TransferProgressBarTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(TransferProgressBarTest, ShowsPercentOrBusy) {
  QProgressBar bar;
  ShowTransferProgress(bar, GetParam().done, GetParam().total);
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), GetParam().maximum);
  if (GetParam().value >= 0) {
    EXPECT_EQ(bar.value(), GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, TransferProgressBarTest,
                         ::testing::Values(ProgressCase{0, 0, 0, -1}, ProgressCase{4096, 0, 0, -1},
                                           ProgressCase{0, 200, 100, 0}, ProgressCase{199, 200, 100, 99},
                                           ProgressCase{200, 200, 100, 100},
                                           // totals grow once an answer announces its length; never past full
                                           ProgressCase{300, 200, 100, 100},
                                           // 256 MB and more: no int overflow on the way to percent
                                           ProgressCase{(1ull << 40) / 2, 1ull << 40, 100, 50}));

}  // namespace
}  // namespace uploader
