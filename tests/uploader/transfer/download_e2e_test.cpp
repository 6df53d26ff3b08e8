// Downloads from the real race-server on a loopback port.
#include <gtest/gtest.h>

#include <filesystem>

#include "digest.h"
#include "platform/files/windows1250.h"
#include "support/escaped.h"
#include "support/race_server_process.h"
#include "support/recording_messages.h"
#include "support/server_data.h"
#include "support/working_directory.h"
#include "uploader/transfer/race_download.h"

namespace uploader {
namespace {

using namespace transfer_test;

const std::string kSep(80, '*');

class DownloadE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    data_ = CreateServerData();
  }
  std::vector<std::string> LogArgs() const { return {"--log", data_.logFile}; }

  TemporaryWorkingDirectory directory_;
  ServerData data_;
};

TEST_F(DownloadE2eTest, WritesTheThreeFiles) {
  RaceServerProcess server(data_.folder, data_.usersFile, LogArgs());
  RecordingMessages messages;
  DownloadRace(kUser, kPassword, "download: 42 ", server.BaseUrl());

  const std::string covered = kRaceBody + kSep + kRaceTop + kSep;
  EXPECT_EQ(ReadBytes("n_teljes.txt"), covered + race_server::Md5Hex(covered));
  EXPECT_EQ(ReadBytes("n_torzs.txt"), kRaceBody);
  EXPECT_EQ(ReadBytes("n_csucs.txt"), kRaceTop);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(messages.asked.empty());

  const std::string log = ReadBytes(data_.logFile);
  EXPECT_NE(log.find("GET /downloadrace1.php?rid=42&f=anna%20kov%E1cs&j=t%EDtok%26j%3D1\n"),
            std::string::npos)
      << log;
  for (const char* header : {"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\n",
                             "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7\n", "Cache-Control: max-age=0\n",
                             "Accept-Language: de-at,hu;q=0.7,en;q=0.3\n"})
    EXPECT_NE(log.find(header), std::string::npos) << header;
}

TEST_F(DownloadE2eTest, NumberFileChoosesTheRace) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  RecordingMessages messages;
  WriteBytes("ENGSZAM.TXT", "00042\r\n");
  DownloadRace(kUser, kPassword, "download:999", server.BaseUrl());
  EXPECT_EQ(ReadBytes("n_torzs.txt"), kRaceBody);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DownloadE2eTest, MismatchAnsweredNoKeepsBodyAndReplacesTop) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "wrong-checksum"});
  RecordingMessages messages(false);
  WriteBytes("n_torzs.txt", "old body\r\n");
  WriteBytes("n_csucs.txt", "old top\r\n");
  DownloadRace(kUser, kPassword, "download:42", server.BaseUrl());
  EXPECT_EQ(messages.asked, std::vector<std::string>{quillo::platform::Utf8ToWindows1250(
                                "Az ellenörzőösszeg nem egyezik! Megpróbáljam a beolvasást?")});
  EXPECT_EQ(ReadBytes("n_torzs.txt"), "old body\r\n");
  EXPECT_EQ(ReadBytes("n_csucs.txt"), kRaceTop);
}

TEST_F(DownloadE2eTest, MismatchAnsweredYesTakesBody) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "wrong-checksum"});
  RecordingMessages messages(true);
  WriteBytes("n_torzs.txt", "old body\r\n");
  DownloadRace(kUser, kPassword, "download:42", server.BaseUrl());
  EXPECT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(ReadBytes("n_torzs.txt"), kRaceBody);
}

struct RefusalCase {
  const char* name;
  std::string user;
  std::string password;
  std::string commandLine;
  std::string shown;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class DownloadRefusalTest : public DownloadE2eTest, public testing::WithParamInterface<RefusalCase> {};

// The server's "Hiba" text is shown as it came and no file is touched.
TEST_P(DownloadRefusalTest, ShowsErrorTextAndWritesNothing) {
  RaceServerProcess server(data_.folder, data_.usersFile, LogArgs());
  RecordingMessages messages;
  WriteBytes("n_torzs.txt", "old body");
  DownloadRace(GetParam().user, GetParam().password, GetParam().commandLine, server.BaseUrl());
  EXPECT_EQ(messages.shown,
            std::vector<std::string>{quillo::platform::Utf8ToWindows1250(GetParam().shown.c_str())});
  EXPECT_EQ(ReadBytes("n_torzs.txt"), "old body");
  EXPECT_FALSE(std::filesystem::exists("n_teljes.txt"));
  EXPECT_FALSE(std::filesystem::exists("n_csucs.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadRefusalTest,
    testing::Values(
        RefusalCase{"WrongPassword", kUser, "nope", "download:42", "Hiba: hibás felhasználónév vagy jelszó"},
        RefusalCase{"UnknownRace", kUser, kPassword, "download:43", "Hiba: ismeretlen verseny"},
        // No identifier anywhere: the request still goes out.
        RefusalCase{"EmptyIdentifier", kUser, kPassword, "", "Hiba: ismeretlen verseny"},
        // Sent as it stands, "&j=secret" would come first and log bela in;
        // encoded, it stays part of the identifier.
        RefusalCase{"IdentifierCannotAddKeys", kPlainUser, "nope", "download:42&j=" + kPlainPassword,
                    "Hiba: hibás felhasználónév vagy jelszó"}));

TEST_F(DownloadE2eTest, ErrorPageIsDecodedAndFindsNoChecksum) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "http-500"});
  RecordingMessages messages;
  WriteBytes("n_torzs.txt", "old body");
  DownloadRace(kUser, kPassword, "download:42", server.BaseUrl());
  EXPECT_EQ(messages.shown, std::vector<std::string>{
                                quillo::platform::Utf8ToWindows1250("Az ellenörzőösszeg nem található")});
  EXPECT_EQ(ReadBytes("n_torzs.txt"), "old body");
}

TEST_F(DownloadE2eTest, StreamFileMeansNoRequest) {
  RaceServerProcess server(data_.folder, data_.usersFile, LogArgs());
  RecordingMessages messages;
  WriteBytes("DownloadStream.txt", "Hiba: local");
  DownloadRace(kUser, kPassword, "download:42", server.BaseUrl());
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Hiba: local"});
  EXPECT_FALSE(std::filesystem::exists(data_.logFile));
}

TEST_F(DownloadE2eTest, ProgressReachesTheWholeAnswer) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  RecordingMessages messages;
  std::uint64_t lastDone = 0;
  std::uint64_t lastTotal = 0;
  SetTransferProgress([&](std::uint64_t done, std::uint64_t total) {
    lastDone = done;
    lastTotal = total;
  });
  DownloadRace(kUser, kPassword, "download:42", server.BaseUrl());
  SetTransferProgress(nullptr);
  const std::uint64_t answerSize = (ReadBytes("n_teljes.txt").size() + 2) / 3 * 4;
  EXPECT_EQ(lastDone, answerSize);
  EXPECT_EQ(lastTotal, answerSize);
}

}  // namespace
}  // namespace uploader
