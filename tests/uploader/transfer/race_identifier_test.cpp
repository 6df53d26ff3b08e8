#include "uploader/transfer/race_identifier.h"

#include <gtest/gtest.h>

#include "support/escaped.h"
#include "uploader/transfer/race_download.h"

namespace uploader {
namespace {

struct NumberCase {
  std::string content;
  std::string expected;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << transfer_test::Escaped(c.content); }

class LeadingNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsLikeTheNumberFileIsMeant) {
  EXPECT_EQ(LeadingNumberText(GetParam().content), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeadingNumberTest,
                         testing::Values(NumberCase{"00123\r\n", "123"}, NumberCase{"1 2\t3\n4", "1234"},
                                         NumberCase{"\n\t 42", "42"}, NumberCase{"12\r34", "12"},
                                         NumberCase{"12abc", "12"}, NumberCase{"", "0"},
                                         NumberCase{"abc", "0"}, NumberCase{"000", "0"},
                                         NumberCase{"-7", "-7"}, NumberCase{"- 0", "0"},
                                         NumberCase{"+5", "5"}, NumberCase{"1.50", "1.5"},
                                         NumberCase{".5", "0.5"}, NumberCase{"3.", "3"},
                                         NumberCase{"12345678901234567890", "12345678901234567890"}));

struct IdentifierCase {
  const char* name;
  std::optional<std::string> numberFile;
  std::string commandLine;
  std::string expected;
};
void PrintTo(const IdentifierCase& c, std::ostream* os) { *os << c.name; }

class RaceIdentifierTest : public testing::TestWithParam<IdentifierCase> {};

TEST_P(RaceIdentifierTest, TakesFirstSourceThatApplies) {
  EXPECT_EQ(RaceIdentifier(GetParam().numberFile, GetParam().commandLine), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaceIdentifierTest,
    testing::Values(IdentifierCase{"NumberFileWins", "00123\r\n", "download:999", "123"},
                    IdentifierCase{"EmptyNumberFileGivesZero", "", "download:999", "0"},
                    IdentifierCase{"BlanksAroundNumber", std::nullopt, "download:  123  ", "123"},
                    IdentifierCase{"LaterSwitchesStay", std::nullopt, "download: 123 ENTW", "123 ENTW"},
                    IdentifierCase{"FirstMarkerCounts", std::nullopt, "x download:5 download:6",
                                   "5 download:6"},
                    IdentifierCase{"MarkerIsCaseSensitive", std::nullopt, "Download:5", ":5"},
                    IdentifierCase{"NinthCharacterOn", std::nullopt, "abcdefgh77", "77"},
                    IdentifierCase{"ShortCommandLine", std::nullopt, "abcdefgh", ""},
                    IdentifierCase{"EmptyCommandLine", std::nullopt, "", ""}));

struct UrlCase {
  const char* name;
  std::string raceId;
  std::string userName;
  std::string password;
  std::string expected;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class DownloadUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(DownloadUrlTest, EncodesEveryValue) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(DownloadUrl("http://example.org", c.raceId, c.userName, c.password), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadUrlTest,
    testing::Values(UrlCase{"Plain", "123", "anna", "secret",
                            "http://example.org/downloadrace1.php?rid=123&f=anna&j=secret"},
                    UrlCase{"BlanksAsPercent20", "1", "a b", " ",
                            "http://example.org/downloadrace1.php?rid=1&f=a%20b&j=%20"},
                    UrlCase{"Windows1250Byte", "1", "J\xF3zsef", "\xF5",
                            "http://example.org/downloadrace1.php?rid=1&f=J%F3zsef&j=%F5"},
                    // Text after "download:" must not be able to add or replace query keys.
                    UrlCase{"IdentifierCannotAddKeys", "5&f=x#y", "anna", "pw",
                            "http://example.org/downloadrace1.php?rid=5%26f%3Dx%23y&f=anna&j=pw"},
                    UrlCase{"EmptyValues", "", "", "", "http://example.org/downloadrace1.php?rid=&f=&j="}));

}  // namespace
}  // namespace uploader
