#include "uploader/transfer/upload_body.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "base64.h"
#include "digest.h"
#include "platform/files/windows1250.h"
#include "support/escaped.h"
#include "support/recording_messages.h"
#include "support/working_directory.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

using transfer_test::ReadBytes;
using transfer_test::RecordingMessages;
using transfer_test::TemporaryWorkingDirectory;
using transfer_test::WriteBytes;

const std::string kStars(100, '*');

struct PayloadCase {
  const char* name;
  std::string user, password, vers, vszam, kateg;
  std::string expected;
};
void PrintTo(const PayloadCase& c, std::ostream* os) { *os << c.name; }

class BuildPayloadTest : public testing::TestWithParam<PayloadCase> {};

TEST_P(BuildPayloadTest, JoinsPiecesInOrder) {
  const PayloadCase& c = GetParam();
  EXPECT_EQ(BuildPayload(c.user, c.password, c.vers, c.vszam, c.kateg), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildPayloadTest,
                         testing::Values(PayloadCase{"Regular", "anna", "pw", "V\r\n", "S\r\n", "K\r\n",
                                                     "anna\npw\nV\r\n" + kStars + "\nS\r\n" + kStars +
                                                         "\nK\r\n" + kStars},
                                         PayloadCase{"EmptyFilesKeepStarsAndLineFeeds", "u", "p", "V", "", "",
                                                     "u\np\nV" + kStars + "\n" + kStars + "\n" + kStars},
                                         PayloadCase{"Code26RemovedEverywhere",
                                                     "a\x1a"
                                                     "b",
                                                     "\x1a", "V\x1a", "\x1aS", "K\x1a\x1a",
                                                     "ab\n\nV" + kStars + "\nS" + kStars + "\nK" + kStars},
                                         PayloadCase{"BlankUserKept", "  ", "p", "", "", "",
                                                     "  \np\n" + kStars + "\n" + kStars + "\n" + kStars}));

class UploadBodyTest : public testing::Test {
 protected:
  TemporaryWorkingDirectory directory_;
  RecordingMessages messages_;
};

TEST_F(UploadBodyTest, BodyCarriesPayloadAndItsChecksum) {
  WriteBytes("N_VERS.TXT", "Verseny \xF5\r\n\x1a");
  WriteBytes("N_VSZAM.TXT", "12\r\n");
  WriteBytes("N_KATEG.TXT", "");
  const std::string body = BuildUploadBody("anna", "titok");

  const std::string payload = "anna\ntitok\nVerseny \xF5\r\n" + kStars + "\n12\r\n" + kStars + "\n" + kStars;
  const auto decoded = race_server::DecodeBase64(body);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, payload + race_server::Md5Hex(payload));
  EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(ReadBytes("md5base.txt"), payload);
  EXPECT_EQ(ReadBytes("md5.txt"), race_server::Md5Hex(payload));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(UploadBodyTest, FilesFoundInAnyLetterCase) {
  WriteBytes("n_vers.txt", "v");
  WriteBytes("N_Vszam.Txt", "s");
  WriteBytes("n_kateg.TXT", "k");
  const auto decoded = race_server::DecodeBase64(BuildUploadBody("u", "p"));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->substr(0, decoded->size() - 32), "u\np\nv" + kStars + "\ns" + kStars + "\nk" + kStars);
}

TEST_F(UploadBodyTest, MissingVersFileIsShownAndNothingWritten) {
  WriteBytes("N_VSZAM.TXT", "s");
  WriteBytes("N_KATEG.TXT", "k");
  EXPECT_EQ(BuildUploadBody("u", "p"), "");
  EXPECT_EQ(messages_.shown,
            std::vector<std::string>{quillo::platform::Utf8ToWindows1250("Hiányzik az N_VERS.TXT fájl!")});
  EXPECT_FALSE(std::filesystem::exists("md5base.txt"));
  EXPECT_FALSE(std::filesystem::exists("md5.txt"));
}

TEST_F(UploadBodyTest, MissingOtherFileRaisesReadError) {
  WriteBytes("N_VERS.TXT", "v");
  WriteBytes("N_KATEG.TXT", "k");
  try {
    BuildUploadBody("u", "p");
    FAIL() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), ENOENT);
  }
  EXPECT_FALSE(std::filesystem::exists("md5base.txt"));
}

TEST_F(UploadBodyTest, SideFilesReplaceTheirOtherCaseTwins) {
  WriteBytes("N_VERS.TXT", "v");
  WriteBytes("N_VSZAM.TXT", "s");
  WriteBytes("N_KATEG.TXT", "k");
  WriteBytes("MD5.TXT", "old");
  BuildUploadBody("u", "p");
  EXPECT_EQ(ReadBytes("MD5.TXT").size(), 32u);
  EXPECT_FALSE(std::filesystem::exists("md5.txt"));
}

}  // namespace
}  // namespace uploader
