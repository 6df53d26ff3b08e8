// The download's handling of an answer, fed through "downloadstream.txt", which stands in for
// the server: no request is made, so these run without a network.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base64.h"
#include "digest.h"
#include "platform/files/windows1250.h"
#include "protocol.h"
#include "support/escaped.h"
#include "support/recording_messages.h"
#include "support/working_directory.h"
#include "uploader/transfer/race_download.h"

namespace uploader {
namespace {

using transfer_test::ReadBytes;
using transfer_test::RecordingMessages;
using transfer_test::TemporaryWorkingDirectory;
using transfer_test::WriteBytes;

const std::string kSep(80, '*');
const std::string kBody =
    "Kov\xE1"
    "cs P\xE9ter\t1:02:03\r\nSzab\xF3 \xC1gnes\t1:04:05\r\n";
const std::string kTop = "Verseny: \xD5szi fut\xE1s\r\n";
// Nothing can answer here: a request would fail with a connection error.
const std::string kNoServer = "http://127.0.0.1:1";

std::string Cp(const char* utf8) { return quillo::platform::Utf8ToWindows1250(utf8); }

class DownloadAnswerTest : public testing::Test {
 protected:
  void DownloadFromStream(const std::string& stream) {
    WriteBytes("downloadstream.txt", stream);
    DownloadRace("anna", "titok", "download:42", kNoServer);
  }
  static bool Exists(const char* name) { return std::filesystem::exists(name); }

  TemporaryWorkingDirectory directory_;
  RecordingMessages messages_{false};
};

TEST_F(DownloadAnswerTest, StreamFileSplitsIntoThreeFiles) {
  const std::string dataSet = kBody + kSep + kTop + kSep + race_server::Md5Hex(kBody + kSep + kTop + kSep);
  DownloadFromStream(race_server::DataSetAnswer(kBody, kTop, false));
  EXPECT_EQ(ReadBytes("n_teljes.txt"), dataSet);
  EXPECT_EQ(ReadBytes("n_torzs.txt"), kBody);
  EXPECT_EQ(ReadBytes("n_csucs.txt"), kTop);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(messages_.asked.empty());
}

TEST_F(DownloadAnswerTest, LeadingLineEndIsSkipped) {
  DownloadFromStream("\r\n" + race_server::DataSetAnswer(kBody, kTop, false));
  EXPECT_EQ(ReadBytes("n_torzs.txt"), kBody);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DownloadAnswerTest, ErrorTextInAnyCaseIsShownAndNothingWritten) {
  for (const std::string& answer :
       {Cp("Hiba: hibás jelszó"), std::string("HIBA"), std::string("hIBa x\r\n")}) {
    messages_.shown.clear();
    DownloadFromStream(answer);
    EXPECT_EQ(messages_.shown, std::vector<std::string>{answer});
    EXPECT_FALSE(Exists("n_teljes.txt"));
  }
}

TEST_F(DownloadAnswerTest, ErrorTextAfterLineEndIsDecoded) {
  DownloadFromStream("\r\nHiba: x");
  EXPECT_EQ(messages_.shown, std::vector<std::string>{Cp("Az ellenörzőösszeg nem található")});
  EXPECT_TRUE(Exists("n_teljes.txt"));
  EXPECT_FALSE(Exists("n_torzs.txt"));
}

TEST_F(DownloadAnswerTest, EmptyAnswerLeavesFilesAlone) {
  WriteBytes("n_teljes.txt", "previous");
  for (const std::string& answer : {std::string(), std::string("\r\n\t\x01")}) {
    messages_.shown.clear();
    DownloadFromStream(answer);
    EXPECT_EQ(messages_.shown, std::vector<std::string>{Cp("Üres válasz érkezett, a fájlok változatlanok.")});
    EXPECT_EQ(ReadBytes("n_teljes.txt"), "previous");
  }
}

struct BrokenSetCase {
  const char* name;
  std::string dataSet;
};
void PrintTo(const BrokenSetCase& c, std::ostream* os) { *os << c.name; }

class BrokenDataSetTest : public DownloadAnswerTest, public testing::WithParamInterface<BrokenSetCase> {};

// Without two separators the checksum cannot be found: only "n_teljes.txt" is written.
TEST_P(BrokenDataSetTest, ChecksumNotFound) {
  WriteBytes("n_torzs.txt", "old body");
  DownloadFromStream(race_server::EncodeBase64(GetParam().dataSet));
  EXPECT_EQ(messages_.shown, std::vector<std::string>{Cp("Az ellenörzőösszeg nem található")});
  EXPECT_EQ(ReadBytes("n_teljes.txt"), GetParam().dataSet);
  EXPECT_EQ(ReadBytes("n_torzs.txt"), "old body");
  EXPECT_FALSE(Exists("n_csucs.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDataSetTest,
                         testing::Values(BrokenSetCase{"NoSeparator", "just text"},
                                         BrokenSetCase{"OneSeparator", "body" + kSep + "top"}));

TEST_F(DownloadAnswerTest, LowerCaseChecksumAlwaysAsks) {
  std::string digest = race_server::Md5Hex(kBody + kSep + kTop + kSep);
  std::transform(digest.begin(), digest.end(), digest.begin(),
                 [](char c) { return static_cast<char>(std::tolower(c)); });
  WriteBytes("n_torzs.txt", "old body");
  DownloadFromStream(race_server::EncodeBase64(kBody + kSep + kTop + kSep + digest));
  EXPECT_EQ(messages_.asked,
            std::vector<std::string>{Cp("Az ellenörzőösszeg nem egyezik! Megpróbáljam a beolvasást?")});
  EXPECT_EQ(ReadBytes("n_torzs.txt"), "old body");
  EXPECT_EQ(ReadBytes("n_csucs.txt"), kTop);
}

// The checksum covers the text through the last separator, so a separator after the checksum
// takes the checksum into its own coverage: it can never match, and the question comes.
TEST_F(DownloadAnswerTest, SeparatorAfterChecksumLeadsToQuestion) {
  const std::string twoSeparators = "b" + kSep + "t" + kSep;
  DownloadFromStream(race_server::EncodeBase64(twoSeparators + race_server::Md5Hex(twoSeparators) + kSep));
  EXPECT_EQ(messages_.asked.size(), 1u);
  EXPECT_FALSE(Exists("n_torzs.txt"));
  EXPECT_EQ(ReadBytes("n_csucs.txt"), "t");
}

}  // namespace
}  // namespace uploader
