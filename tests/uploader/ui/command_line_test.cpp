#include "uploader/ui/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace uploader {
namespace {

TEST(JoinArguments, JoinsEveryArgumentAfterTheProgramWithOneBlank) {
  const char* none[] = {"uploader"};
  EXPECT_EQ(JoinArguments(1, none), "");
  const char* three[] = {"uploader", "ENTW", "download:", " 42 "};
  EXPECT_EQ(JoinArguments(4, three), "ENTW download:  42 ");
}

struct ModeCase {
  const char* commandLine;
  TransferMode expected;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << '"' << c.commandLine << '"'; }

class TransferModeOfTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(TransferModeOfTest, UploadOnlyForTheExactMarkerAnywhere) {
  EXPECT_EQ(TransferModeOf(GetParam().commandLine), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Markers, TransferModeOfTest,
                         ::testing::Values(ModeCase{"", TransferMode::Download},
                                           ModeCase{"mode:upload", TransferMode::Upload},
                                           ModeCase{"ENTW xmode:uploadx", TransferMode::Upload},
                                           ModeCase{"MODE:UPLOAD", TransferMode::Download},
                                           ModeCase{"Mode:Upload", TransferMode::Download},
                                           ModeCase{"mode: upload", TransferMode::Download},
                                           ModeCase{"download:12 mode:upload", TransferMode::Upload}));

TEST(TransferModeOf, ValuesAreTheOnesTheTransferCodeExpects) {
  EXPECT_EQ(static_cast<int>(TransferMode::Upload), 1);
  EXPECT_EQ(static_cast<int>(TransferMode::Download), 2);
}

TEST(HasMarker, IsCaseSensitive) {
  EXPECT_TRUE(HasMarker("a ENTW b", kDevelopmentMarker));
  EXPECT_FALSE(HasMarker("entw", kDevelopmentMarker));
}

}  // namespace
}  // namespace uploader
