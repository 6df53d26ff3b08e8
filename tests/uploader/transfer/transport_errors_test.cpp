// Failures of the transport end the transfer with the libcurl code and its description.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "support/escaped.h"
#include "support/race_server_process.h"
#include "support/recording_messages.h"
#include "support/server_data.h"
#include "support/working_directory.h"
#include "uploader/transfer/race_download.h"
#include "uploader/transfer/race_upload.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

using namespace transfer_test;

// A loopback port that nobody listens on: bound, then released.
int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

class TransportErrorsTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    data_ = CreateServerData();
  }
  // Runs a download and returns the error it raised.
  static Error DownloadError(const std::string& baseUrl, const TransportOptions& options = {}) {
    try {
      DownloadRace(kUser, kPassword, "download:42", baseUrl, options);
    } catch (const Error& error) {
      return error;
    }
    return Error(0, "no error");
  }
  // Runs an upload of three small files and returns the error it raised.
  static Error UploadError(const std::string& baseUrl, const TransportOptions& options = {}) {
    WriteBytes("N_VERS.TXT", "v");
    WriteBytes("N_VSZAM.TXT", "s");
    WriteBytes("N_KATEG.TXT", "k");
    try {
      UploadRace(kUser, kPassword, baseUrl, options);
    } catch (const Error& error) {
      return error;
    }
    return Error(0, "no error");
  }
  static bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
  }

  TemporaryWorkingDirectory directory_;
  ServerData data_;
  RecordingMessages messages_;
};

TEST_F(TransportErrorsTest, RefusedConnection) {
  const Error error = DownloadError("http://127.0.0.1:" + std::to_string(UnusedPort()));
  EXPECT_EQ(error.Number(), 7);
  EXPECT_TRUE(
      StartsWith(error.Description(), "Couldn't connect to server (Failed to connect to 127.0.0.1 port "))
      << error.Description();
}

TEST_F(TransportErrorsTest, UnresolvableHost) {
  const Error error = DownloadError("http://race-server.invalid");
  EXPECT_EQ(error.Number(), 6);
  EXPECT_EQ(error.Description(), "Couldn't resolve host name (Could not resolve host: race-server.invalid)");
}

TEST_F(TransportErrorsTest, EmptyBaseUrlIsMalformed) {
  const Error error = DownloadError("");
  EXPECT_EQ(error.Number(), 3);
  EXPECT_TRUE(StartsWith(error.Description(), "URL using bad/illegal format or missing URL"))
      << error.Description();
}

TEST_F(TransportErrorsTest, OtherSchemesAreRefused) {
  const Error error = DownloadError("file:///etc");
  EXPECT_EQ(error.Number(), 1);
  EXPECT_TRUE(StartsWith(error.Description(), "Unsupported protocol")) << error.Description();
}

TEST_F(TransportErrorsTest, SilentServerTimesOut) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "slow", "--delay", "30"});
  TransportOptions options;
  options.lowSpeedTimeSeconds = 1;
  const Error error = DownloadError(server.BaseUrl(), options);
  EXPECT_EQ(error.Number(), 28);
  EXPECT_TRUE(StartsWith(error.Description(), "Timeout was reached (Operation too slow."))
      << error.Description();
  EXPECT_FALSE(std::filesystem::exists("n_teljes.txt"));
}

TEST_F(TransportErrorsTest, LowSpeedDefaultsAreAKilobyteASecondOverAMinute) {
  EXPECT_EQ(TransportOptions{}.lowSpeedLimitBytes, 1024);
  EXPECT_EQ(TransportOptions{}.lowSpeedTimeSeconds, 60);
}

struct TrickleCase {
  const char* name;
  bool upload;
};
void PrintTo(const TrickleCase& c, std::ostream* os) { *os << c.name; }

class TrickleTest : public TransportErrorsTest, public testing::WithParamInterface<TrickleCase> {};

// Two bytes a second would keep a transfer alive for ever under a limit of one byte a second;
// the transfer must end as a time-out within the window, and the files already there stay whole.
TEST_P(TrickleTest, EndsAsTimeOut) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "trickle", "--delay", "30"});
  WriteBytes("n_torzs.txt", "old body");
  TransportOptions options;
  options.lowSpeedTimeSeconds = 2;
  const Error error =
      GetParam().upload ? UploadError(server.BaseUrl(), options) : DownloadError(server.BaseUrl(), options);
  EXPECT_EQ(error.Number(), 28);
  EXPECT_EQ(
      error.Description(),
      "Timeout was reached (Operation too slow. Less than 1024 bytes/sec transferred the last 2 seconds)");
  EXPECT_EQ(ReadBytes("n_torzs.txt"), "old body");
  EXPECT_FALSE(std::filesystem::exists("n_teljes.txt"));
  EXPECT_TRUE(messages_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TrickleTest,
                         testing::Values(TrickleCase{"Download", false}, TrickleCase{"Upload", true}));

// 8 KB a second for about four seconds: slow, yet above the limit all through a 2 s window.
TEST_F(TransportErrorsTest, SteadySlowDownloadIsNotCut) {
  std::string body;
  for (int runner = 1; body.size() < 24 * 1024; ++runner)
    body += "Runner " + std::to_string(runner) + "\t1:02:03\r\n";
  WriteBytes(data_.folder + "/races/43/n_torzs.txt", body);
  WriteBytes(data_.folder + "/races/43/n_csucs.txt", kRaceTop);
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "steady"});
  TransportOptions options;
  options.lowSpeedTimeSeconds = 2;
  DownloadRace(kUser, kPassword, "download:43", server.BaseUrl(), options);
  EXPECT_EQ(ReadBytes("n_torzs.txt"), body);
  EXPECT_EQ(ReadBytes("n_csucs.txt"), kRaceTop);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(TransportErrorsTest, ConnectionClosedMidBody) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "close-mid-body"});
  const Error error = DownloadError(server.BaseUrl());
  EXPECT_EQ(error.Number(), 18);
  EXPECT_TRUE(StartsWith(error.Description(), "Transferred a partial file")) << error.Description();
  EXPECT_FALSE(std::filesystem::exists("n_teljes.txt"));
}

struct CapCase {
  const char* name;
  const char* misbehaviour;
  std::optional<std::uint64_t> maxBytes;  // the default when empty
  std::string description;
};
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class ResponseCapTest : public TransportErrorsTest, public testing::WithParamInterface<CapCase> {};

// Announced or not, an answer beyond the cap is refused before it can fill memory.
TEST_P(ResponseCapTest, RefusesLargerAnswer) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", GetParam().misbehaviour});
  TransportOptions options;
  if (GetParam().maxBytes) options.maxResponseBytes = *GetParam().maxBytes;
  const Error error = DownloadError(server.BaseUrl(), options);
  EXPECT_EQ(error.Number(), 63);
  EXPECT_EQ(error.Description(), GetParam().description);
  EXPECT_FALSE(std::filesystem::exists("n_teljes.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseCapTest,
    testing::Values(
        CapCase{"AnnouncedLength", "none", 100,
                "Maximum file size exceeded: the answer is larger than 100 bytes and was refused"},
        CapCase{"ChunkedBody", "endless-body", 100000,
                "Maximum file size exceeded: the answer is larger than 100000 bytes and was refused"},
        CapCase{"DefaultCapOnEndlessBody", "endless-body", std::nullopt,
                "Maximum file size exceeded: the answer is larger than 256 MB and was refused"}));

TEST_F(TransportErrorsTest, UploadRefusedConnection) {
  WriteBytes("N_VERS.TXT", "v");
  WriteBytes("N_VSZAM.TXT", "s");
  WriteBytes("N_KATEG.TXT", "k");
  try {
    UploadRace(kUser, kPassword, "http://127.0.0.1:" + std::to_string(UnusedPort()));
    FAIL() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), 7);
  }
}

}  // namespace
}  // namespace uploader
