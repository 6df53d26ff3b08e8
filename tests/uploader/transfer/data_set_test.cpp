#include "uploader/transfer/data_set.h"

#include <gtest/gtest.h>

#include <string>

#include "support/escaped.h"

namespace uploader {
namespace {

const std::string kSep(80, '*');
const std::string kDigest = "0123456789ABCDEF0123456789ABCDEF";

struct SplitCase {
  const char* name;
  std::string dataSet;
  std::size_t separators;
  std::string covered;
  std::string body;
  std::string top;
  std::string checksum;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitDataSetTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitDataSetTest, FindsPieces) {
  const SplitCase& c = GetParam();
  const DataSetPieces pieces = SplitDataSet(c.dataSet);
  EXPECT_EQ(pieces.separators, c.separators);
  EXPECT_EQ(pieces.covered, c.covered);
  EXPECT_EQ(pieces.body, c.body);
  EXPECT_EQ(pieces.top, c.top);
  EXPECT_EQ(pieces.checksum, c.checksum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitDataSetTest,
    testing::Values(SplitCase{"Empty", "", 0, "", "", "", ""},
                    SplitCase{"NoSeparator", "body" + std::string(79, '*') + "top", 0, "", "", "", ""},
                    SplitCase{"ShortRunsAreNoSeparators",
                              "a" + std::string(79, '*') + "b" + kSep + "c" + std::string(79, '*'), 1,
                              "a" + std::string(79, '*') + "b" + kSep, "a" + std::string(79, '*') + "b", "",
                              ""},
                    SplitCase{"OneSeparator", "body" + kSep + "top", 1, "body" + kSep, "body", "", ""},
                    SplitCase{"Regular", "body\r\n" + kSep + "top\r\n" + kSep + kDigest, 2,
                              "body\r\n" + kSep + "top\r\n" + kSep, "body\r\n", "top\r\n", kDigest},
                    SplitCase{"TrailingTextIgnored", "b" + kSep + "t" + kSep + kDigest + "\r\nrest", 2,
                              "b" + kSep + "t" + kSep, "b", "t", kDigest},
                    SplitCase{"ShortChecksum", "b" + kSep + "t" + kSep + "ABC", 2, "b" + kSep + "t" + kSep,
                              "b", "t", "ABC"},
                    SplitCase{"NoChecksum", kSep + kSep, 2, kSep + kSep, "", "", ""},
                    SplitCase{"ThirdSeparatorExtendsCoverage", "b" + kSep + "t" + kSep + "x" + kSep + kDigest,
                              2, "b" + kSep + "t" + kSep + "x" + kSep, "b", "t", "x" + kSep.substr(0, 31)},
                    // A run of 100 holds the first separator at its start and the last at its end.
                    SplitCase{"LongRunFirst", "b" + std::string(100, '*') + "t" + kSep + kDigest, 2,
                              "b" + std::string(100, '*') + "t" + kSep, "b", std::string(20, '*') + "t",
                              kDigest},
                    SplitCase{"DoubleRunIsBothSeparators", "b" + std::string(160, '*') + kDigest, 2,
                              "b" + std::string(160, '*'), "b", "", kDigest}));

struct SkipCase {
  std::string answer;
  std::string expected;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << transfer_test::Escaped(c.answer); }

class SkipControlTest : public testing::TestWithParam<SkipCase> {};

TEST_P(SkipControlTest, DropsOnlyLeadingBytesBelow32) {
  EXPECT_EQ(SkipLeadingControlCharacters(GetParam().answer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipControlTest,
                         testing::Values(SkipCase{"\r\nQUJD", "QUJD"},
                                         SkipCase{std::string("\0\x1f\tAB", 5), "AB"}, SkipCase{"", ""},
                                         SkipCase{"\r\n\r\n", ""}, SkipCase{" AB", " AB"},
                                         SkipCase{"\x80\r\nAB", "\x80\r\nAB"}, SkipCase{"AB\r\n", "AB\r\n"}));

struct ErrorTextCase {
  std::string answer;
  bool isError;
};
void PrintTo(const ErrorTextCase& c, std::ostream* os) { *os << transfer_test::Escaped(c.answer); }

class ErrorTextTest : public testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorTextTest, RecognisesHibaInAnyCase) {
  EXPECT_EQ(IsErrorText(GetParam().answer), GetParam().isError);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorTextTest,
                         testing::Values(ErrorTextCase{"Hiba: ismeretlen verseny", true},
                                         ErrorTextCase{"HIBA", true}, ErrorTextCase{"hIbA!", true},
                                         ErrorTextCase{"hib", false}, ErrorTextCase{"\r\nHiba: x", false},
                                         ErrorTextCase{"", false}, ErrorTextCase{" hiba", false},
                                         ErrorTextCase{"QUJD", false}));

}  // namespace
}  // namespace uploader
