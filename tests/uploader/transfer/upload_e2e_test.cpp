// Uploads to the real race-server on a loopback port.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/windows1250.h"
#include "race_store.h"
#include "support/escaped.h"
#include "support/race_server_process.h"
#include "support/recording_messages.h"
#include "support/server_data.h"
#include "support/working_directory.h"
#include "uploader/transfer/race_upload.h"

namespace uploader {
namespace {

using namespace transfer_test;

const std::string kVers = "Verseny\t\xD5szi fut\xE1s\r\n" + std::string(100, '*') + "\r\n";
const std::string kVszam = "1\t2\r\n";
const std::string kKateg = "F\xC9RFI\r\nN\xD5I\r\n";

class UploadE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    data_ = CreateServerData();
    WriteBytes("N_VERS.TXT", kVers);
    WriteBytes("N_VSZAM.TXT", kVszam);
    WriteBytes("N_KATEG.TXT", kKateg);
  }
  std::filesystem::path Stored(const std::string& user, const char* file) const {
    return std::filesystem::path(data_.folder) / "uploads" / race_server::UploadFolderName(user) / file;
  }

  TemporaryWorkingDirectory directory_;
  ServerData data_;
};

TEST_F(UploadE2eTest, FilesArriveByteForByteAndOkShowsNothing) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--log", data_.logFile});
  RecordingMessages messages;
  UploadRace(kUser, kPassword, server.BaseUrl());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(ReadBytes(Stored(kUser, "N_VERS.TXT")), kVers);
  EXPECT_EQ(ReadBytes(Stored(kUser, "N_VSZAM.TXT")), kVszam);
  EXPECT_EQ(ReadBytes(Stored(kUser, "N_KATEG.TXT")), kKateg);
  const std::string log = ReadBytes(data_.logFile);
  EXPECT_NE(log.find("POST /loadrace.php\n"), std::string::npos) << log;
  EXPECT_NE(log.find("content-type: text/xml\n"), std::string::npos) << log;
}

TEST_F(UploadE2eTest, ProgressCountsBodyAndAnswer) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  RecordingMessages messages;
  std::uint64_t lastDone = 0;
  SetTransferProgress([&](std::uint64_t done, std::uint64_t) { lastDone = done; });
  UploadRace(kUser, kPassword, server.BaseUrl());
  SetTransferProgress(nullptr);
  const std::uint64_t bodySize = (ReadBytes("md5base.txt").size() + 32 + 2) / 3 * 4;
  EXPECT_EQ(lastDone, bodySize + std::string("ok").size());
}

TEST_F(UploadE2eTest, EndOfFileBytesAreRemovedBeforeSending) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  RecordingMessages messages;
  WriteBytes("N_KATEG.TXT", kKateg + "\x1a");
  UploadRace(kPlainUser, kPlainPassword + "\x1a", server.BaseUrl());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(ReadBytes(Stored(kPlainUser, "N_KATEG.TXT")), kKateg);
}

TEST_F(UploadE2eTest, RefusalIsShownAsReceived) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  RecordingMessages messages;
  UploadRace(kUser, "nope", server.BaseUrl());
  EXPECT_EQ(messages.shown, std::vector<std::string>{quillo::platform::Utf8ToWindows1250(
                                "Hiba: hibás felhasználónév vagy jelszó")});
  EXPECT_FALSE(std::filesystem::exists(Stored(kUser, "N_VERS.TXT")));
}

TEST_F(UploadE2eTest, ErrorPageIsShownAsReceived) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "http-500"});
  RecordingMessages messages;
  UploadRace(kUser, kPassword, server.BaseUrl());
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{"<html><head><title>500 Internal Server Error</title></head>"
                                     "<body><h1>Internal Server Error</h1></body></html>"});
}

TEST_F(UploadE2eTest, MissingVersFileSendsNothing) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--log", data_.logFile});
  RecordingMessages messages;
  std::filesystem::remove("N_VERS.TXT");
  UploadRace(kUser, kPassword, server.BaseUrl());
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{quillo::platform::Utf8ToWindows1250("Hiányzik az N_VERS.TXT fájl!")});
  EXPECT_FALSE(std::filesystem::exists(data_.logFile));
}

struct AnswerCase {
  std::string answer;
  bool accepted;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << transfer_test::Escaped(c.answer); }

class UploadAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(UploadAnswerTest, OnlyOkInAnyCaseIsSuccess) {
  EXPECT_EQ(IsUploadAccepted(GetParam().answer), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, UploadAnswerTest,
                         testing::Values(AnswerCase{"ok", true}, AnswerCase{"OK", true},
                                         AnswerCase{"oK", true}, AnswerCase{"ok\r\n", false},
                                         AnswerCase{" ok", false}, AnswerCase{"", false},
                                         AnswerCase{"o", false}, AnswerCase{"okay", false}));

}  // namespace
}  // namespace uploader
