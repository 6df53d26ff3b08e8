// A download that starts on https keeps the user name and password (they are in its query) on
// https: a redirect to plain http is refused before anything is sent there. The https servers
// run in the test with a certificate of a CA made for the test and trusted by it alone.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "protocol.h"
#include "support/loopback_server_test.h"
#include "support/loopback_thread.h"
#include "uploader/transfer/race_download.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

namespace fs = std::filesystem;
using namespace transfer_test;

// A CA and a certificate for 127.0.0.1 signed by it, made with the openssl command.
struct TestCertificates {
  explicit TestCertificates(const fs::path& folder)
      : ca(folder / "ca.pem"), certificate(folder / "server.pem"), key(folder / "server.key") {
    fs::create_directories(folder);
    const std::string at = "'" + folder.string() + "'/";
    WriteBytes(folder / "server.ext", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    const std::string commands =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
        "'/CN=uploader "
        "test CA' -keyout " +
        at + "ca.key -out " + at +
        "ca.pem"
        " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=127.0.0.1' "
        "-keyout " +
        at + "server.key -out " + at + "server.csr" + " && openssl x509 -req -days 2 -in " + at +
        "server.csr -CA " + at + "ca.pem -CAkey " + at + "ca.key -CAcreateserial -extfile " + at +
        "server.ext -out " + at + "server.pem";
    if (std::system((commands + " >/dev/null 2>&1").c_str()) != 0)
      throw std::runtime_error("openssl could not make the test certificates");
  }
  fs::path ca;
  fs::path certificate;
  fs::path key;
};

// An https server on loopback that either redirects every request with status to the same path
// and query on target, or answers it with answer.
class HttpsServer {
 public:
  HttpsServer(const TestCertificates& certificates, int status, std::string target, std::string answer = {})
      : server_(certificates.certificate.c_str(), certificates.key.c_str()),
        status_(status),
        target_(std::move(target)),
        answer_(std::move(answer)) {
    if (!server_.is_valid()) throw std::runtime_error("https server without its certificate");
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      ++requests_;
      if (target_.empty()) return response.set_content(answer_, "text/html");
      response.status = status_;
      response.set_header("Location", target_ + request.target);
      response.set_content("<html><body>Moved</body></html>", "text/html");
    });
    served_.emplace(server_);
  }

  std::string BaseUrl(const char* scheme = "https") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(served_->Port());
  }
  int Requests() const { return requests_; }

 private:
  httplib::SSLServer server_;
  int status_;
  std::string target_;
  std::string answer_;
  std::atomic<int> requests_ = 0;
  std::optional<LoopbackThread> served_;
};

const std::string kOldBody = "old body\r\n";
const std::string kRefused =
    "Unsupported protocol (the server redirected the https request to an address that is not https; it was "
    "not followed, so the user name and password were not sent unencrypted)";

struct RedirectCase {
  const char* name;
  int status;
  bool viaSecondHttps;  // the first https server sends on to a second https server first
  bool toPlainHttp;     // the last hop leads to race-server over http, else to an https server
  const char* scheme;   // how the base URL spells the scheme
  bool refused;
};

void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }

class HttpsRedirectTest : public LoopbackServerTest, public testing::WithParamInterface<RedirectCase> {
 protected:
  void SetUp() override {
    LoopbackServerTest::SetUp();
    WriteBytes("n_torzs.txt", kOldBody);
  }

  TestCertificates certificates_{"server/tls"};
};

TEST_P(HttpsRedirectTest, PlainHttpIsNeverReached) {
  const RedirectCase& c = GetParam();
  const RaceServerProcess plain = RaceServer({"--log", data_.logFile});
  HttpsServer answering(certificates_, 0, "", race_server::DataSetAnswer(kRaceBody, kRaceTop, false));
  const std::string last = c.toPlainHttp ? plain.BaseUrl() : answering.BaseUrl();
  std::optional<HttpsServer> second;
  if (c.viaSecondHttps) second.emplace(certificates_, c.status, last);
  HttpsServer first(certificates_, c.status, second ? second->BaseUrl() : last);
  TransportOptions options;
  options.certificateAuthorities = certificates_.ca.string();

  std::optional<Error> error;
  try {
    DownloadRace(kUser, kPassword, "download:42", first.BaseUrl(c.scheme), options);
  } catch (const Error& caught) {
    error = caught;
  }

  EXPECT_EQ(first.Requests(), 1);
  if (c.refused) {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), 1);
    EXPECT_EQ(error->Description(), kRefused);
    EXPECT_FALSE(fs::exists(data_.logFile)) << ReadBytes(data_.logFile);  // no request, no password
    EXPECT_EQ(ReadBytes("n_torzs.txt"), kOldBody);
    EXPECT_FALSE(fs::exists("n_teljes.txt"));
    EXPECT_FALSE(fs::exists("n_csucs.txt"));
  } else {
    EXPECT_FALSE(error.has_value()) << error->Description();
    EXPECT_EQ(answering.Requests(), 1);
    EXPECT_EQ(ReadBytes("n_torzs.txt"), kRaceBody);
    EXPECT_EQ(ReadBytes("n_csucs.txt"), kRaceTop);
  }
  EXPECT_TRUE(messages_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Hops, HttpsRedirectTest,
    testing::Values(RedirectCase{"HttpsToHttp301", 301, false, true, "https", true},
                    RedirectCase{"HttpsToHttp302", 302, false, true, "https", true},
                    RedirectCase{"HttpsToHttp303", 303, false, true, "https", true},
                    RedirectCase{"HttpsToHttp307", 307, false, true, "https", true},
                    RedirectCase{"HttpsToHttp308", 308, false, true, "https", true},
                    RedirectCase{"UpperCaseHttpsToHttp", 302, false, true, "HTTPS", true},
                    RedirectCase{"HttpsToHttpsToHttp", 302, true, true, "https", true},
                    RedirectCase{"HttpsToHttps", 302, false, false, "https", false},
                    RedirectCase{"HttpsToHttpsToHttps", 307, true, false, "https", false}),
    [](const testing::TestParamInfo<RedirectCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace uploader
