// Redirects between two loopback servers: the upload's body, password included, must not follow
// one to another server; the download follows as before.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <optional>

#include "support/loopback_server_test.h"
#include "support/loopback_thread.h"
#include "uploader/transfer/race_download.h"
#include "uploader/transfer/race_upload.h"

namespace uploader {
namespace {

using namespace transfer_test;

// The small page a web server sends along with a redirect.
std::string RedirectPage(int status, const std::string& location) {
  return "<html><body><h1>" + std::to_string(status) + "</h1><p>Moved to <a href=\"" + location +
         "\">here</a>.</p></body></html>";
}

// Answers every request with a redirect to the same path and query on targetBaseUrl.
class RedirectingServer {
 public:
  RedirectingServer(int status, std::string targetBaseUrl)
      : status_(status), target_(std::move(targetBaseUrl)) {
    const auto redirect = [this](const httplib::Request& request, httplib::Response& response) {
      const std::string location = target_ + request.target;
      response.status = status_;
      response.set_header("Location", location);
      response.set_content(RedirectPage(status_, location), "text/html");
    };
    server_.Get(".*", redirect);
    server_.Post(".*", redirect);
    served_.emplace(server_);
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(served_->Port()); }

 private:
  int status_;
  std::string target_;
  httplib::Server server_;
  std::optional<LoopbackThread> served_;
};

class RedirectTest : public LoopbackServerTest, public testing::WithParamInterface<int> {};

// The target would accept the upload; it must not see it, and the user sees the redirect's page.
TEST_P(RedirectTest, UploadIsNotPostedToTheTarget) {
  const RaceServerProcess target = RaceServer({"--log", data_.logFile});
  RedirectingServer redirector(GetParam(), target.BaseUrl());
  WriteBytes("N_VERS.TXT", "v");
  WriteBytes("N_VSZAM.TXT", "s");
  WriteBytes("N_KATEG.TXT", "k");
  UploadRace(kUser, kPassword, redirector.BaseUrl());
  EXPECT_EQ(messages_.shown,
            std::vector<std::string>{RedirectPage(GetParam(), target.BaseUrl() + "/loadrace.php")});
  EXPECT_FALSE(std::filesystem::exists(data_.logFile));
}

// The target's answer arrives; the URL that held the password is not handed on as a Referer.
TEST_P(RedirectTest, DownloadFollowsToTheTarget) {
  const RaceServerProcess target = RaceServer({"--log", data_.logFile});
  RedirectingServer redirector(GetParam(), target.BaseUrl());
  DownloadRace(kUser, kPassword, "download:42", redirector.BaseUrl());
  EXPECT_EQ(ReadBytes("n_torzs.txt"), kRaceBody);
  EXPECT_EQ(ReadBytes("n_csucs.txt"), kRaceTop);
  EXPECT_TRUE(messages_.shown.empty());
  const std::string log = ReadBytes(data_.logFile);
  EXPECT_NE(log.find("GET /downloadrace1.php?rid=42&"), std::string::npos) << log;
  EXPECT_EQ(log.find("Referer"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Statuses, RedirectTest, testing::Values(301, 302, 303, 307, 308));

}  // namespace
}  // namespace uploader
