#pragma once
// The HTTP transport: one synchronous request per transfer on its own libcurl easy handle.
// The environment's proxy settings apply (http_proxy, https_proxy, no_proxy), certificates are
// checked, and the HTTP status is not examined: the body of any answer, an error page included,
// goes back to the caller. A GET follows redirects, but one that starts on https only to https
// (a hop to http fails with CURLE_UNSUPPORTED_PROTOCOL before anything is sent there); a POST
// never does, so its body, which carries the password, goes to the URL given and nowhere else,
// and a 3xx answer's body comes back like any other answer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace uploader {

// 256 MB: larger answers are refused while they arrive, before they can exhaust memory.
inline constexpr std::uint64_t kDefaultMaxResponseBytes = 256ull * 1024 * 1024;

// Limits of one request; tests shorten them.
struct TransportOptions {
  long connectTimeoutSeconds = 60;
  // A transfer that moves fewer than lowSpeedLimitBytes a second (both directions together) for
  // lowSpeedTimeSeconds ends as a time-out, so a server that stalls or trickles cannot hold the
  // window for ever; a slow line that keeps above the limit is never cut.
  long lowSpeedTimeSeconds = 60;
  long lowSpeedLimitBytes = 1024;
  std::uint64_t maxResponseBytes = kDefaultMaxResponseBytes;
  // A file of CA certificates trusted instead of the system's; empty: the system's. Lets a test
  // trust its own CA without the machine trusting it.
  std::string certificateAuthorities;
};

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  std::string method;               // "GET" or "POST"
  std::string url;                  // http:// or https:// only
  std::vector<HttpHeader> headers;  // sent in this order
  std::string_view body;            // POST only; must outlive SendRequest
};

// Sends request and returns the whole body of the answer. Throws uploader::Error with the
// libcurl code as number when the request fails or the answer exceeds maxResponseBytes.
std::string SendRequest(const HttpRequest& request, const TransportOptions& options = {});

// Watches a running transfer: bytes moved so far and the expected total (0 while unknown), both
// directions added up. Called on the calling thread from inside SendRequest, at least about once
// a second and after every block of data, so a window can repaint and show progress from it.
using TransferProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Installs progress for all later requests; an empty function removes it.
void SetTransferProgress(TransferProgress progress);

}  // namespace uploader
