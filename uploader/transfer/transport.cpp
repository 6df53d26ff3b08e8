#include "uploader/transfer/transport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <utility>

#include "uploader/util/error.h"

namespace uploader {
namespace {

TransferProgress& CurrentProgress() {
  static TransferProgress progress;
  return progress;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// Collects the answer and stops the transfer once it grows beyond the cap.
struct ResponseSink {
  CURL* handle = nullptr;
  std::uint64_t maxBytes = 0;
  std::string body;
  bool overLimit = false;
  bool reserved = false;
};

// Reserving the announced length up front keeps a large answer from being copied while it grows.
void ReserveAnnouncedLength(ResponseSink& sink) {
  sink.reserved = true;
  curl_off_t announced = -1;
  if (curl_easy_getinfo(sink.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) return;
  if (announced > 0 && static_cast<std::uint64_t>(announced) <= sink.maxBytes)
    sink.body.reserve(static_cast<std::size_t>(announced));
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& sink = *static_cast<ResponseSink*>(user);
  const std::size_t length = size * count;
  if (!sink.reserved) ReserveAnnouncedLength(sink);
  if (sink.body.size() + length > sink.maxBytes) {
    sink.overLimit = true;
    return 0;  // anything but length makes libcurl abort with CURLE_WRITE_ERROR
  }
  sink.body.append(data, length);
  return length;
}

int ReportProgress(void*, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
  const TransferProgress& progress = CurrentProgress();
  if (progress)
    progress(static_cast<std::uint64_t>(downNow + upNow), static_cast<std::uint64_t>(downTotal + upTotal));
  return 0;
}

std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMegabyte = 1024 * 1024;
  if (bytes >= kMegabyte && bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
}

[[noreturn]] void ThrowTooLarge(std::uint64_t maxBytes) {
  throw Error(CURLE_FILESIZE_EXCEEDED, std::string(curl_easy_strerror(CURLE_FILESIZE_EXCEEDED)) +
                                           ": the answer is larger than " + SizeText(maxBytes) +
                                           " and was refused");
}

[[noreturn]] void ThrowCurlError(CURLcode code, const char* detail) {
  std::string description = curl_easy_strerror(code);
  if (detail[0] != '\0') description += std::string(" (") + detail + ")";
  throw Error(static_cast<int>(code), description);
}

void EnsureGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HeaderList BuildHeaderList(const HttpRequest& request) {
  curl_slist* list = nullptr;
  for (const HttpHeader& header : request.headers) {
    const std::string line = header.name + ": " + header.value;
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr) {
      curl_slist_free_all(list);
      throw Error(CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
    }
    list = grown;
  }
  // The race server answers a POST at once; libcurl would otherwise wait up to a second for
  // "100 Continue" before sending a large body.
  if (request.method == "POST") {
    curl_slist* grown = curl_slist_append(list, "Expect:");
    if (grown != nullptr) list = grown;
  }
  return HeaderList(list);
}

void ConfigureLimits(CURL* handle, const TransportOptions& options) {
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimitBytes);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTimeSeconds);
  // An announced length beyond the cap is refused before the body is read.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
}

void ConfigureConnection(CURL* handle, const TransportOptions& options) {
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.certificateAuthorities.empty()) {
    curl_easy_setopt(handle, CURLOPT_CAINFO, options.certificateAuthorities.c_str());
    curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
  }
}

// Whether the URL is https as libcurl itself reads it (scheme in any letter case, a missing one
// guessed). Anything it cannot read counts as https: caution costs nothing there, since libcurl
// refuses such a URL anyway.
bool StartsEncrypted(const std::string& url) {
  const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
    return true;
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return true;
  const bool plain = curl_strequal(scheme, "http") != 0;
  curl_free(scheme);
  return !plain;
}

// A 307 or 308 makes libcurl send the body again to wherever the Location points: with the
// upload, the password would go to another host. Only a GET, which carries no body, follows.
// The download's query holds the password, so a redirect from https may only go to https:
// libcurl refuses a plain-http hop before it connects there.
void ConfigureRedirects(CURL* handle, const HttpRequest& request) {
  if (request.method != "GET") {
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    return;
  }
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR,
                   StartsEncrypted(request.url) ? "https" : "http,https");
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
}

// libcurl's own text for a refused hop names neither the redirect nor why.
bool RefusedDowngrade(CURL* handle, CURLcode code, const HttpRequest& request) {
  if (code != CURLE_UNSUPPORTED_PROTOCOL || request.method != "GET" || !StartsEncrypted(request.url))
    return false;
  long redirects = 0;
  curl_easy_getinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return redirects > 0 || (status >= 300 && status < 400);
}

[[noreturn]] void ThrowRefusedDowngrade() {
  throw Error(CURLE_UNSUPPORTED_PROTOCOL,
              std::string(curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL)) +
                  " (the server redirected the https request to an address that is not https; it was not "
                  "followed, so the user name and password were not sent unencrypted)");
}

void ConfigureMethod(CURL* handle, const HttpRequest& request) {
  if (request.method == "GET") {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    return;
  }
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  // A null pointer would make libcurl read the body from standard input.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.empty() ? "" : request.body.data());
  if (request.method != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
}

}  // namespace

void SetTransferProgress(TransferProgress progress) { CurrentProgress() = std::move(progress); }

std::string SendRequest(const HttpRequest& request, const TransportOptions& options) {
  EnsureGlobalInit();
  EasyHandle handle(curl_easy_init());
  if (!handle) throw Error(CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
  CURL* easy = handle.get();

  char errorBuffer[CURL_ERROR_SIZE] = {};
  ResponseSink sink;
  sink.handle = easy;
  sink.maxBytes = options.maxResponseBytes;
  const HeaderList headers = BuildHeaderList(request);

  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  ConfigureMethod(easy, request);
  ConfigureConnection(easy, options);
  ConfigureRedirects(easy, request);
  ConfigureLimits(easy, options);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, ReportProgress);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

  const CURLcode code = curl_easy_perform(easy);
  if (sink.overLimit || code == CURLE_FILESIZE_EXCEEDED) ThrowTooLarge(options.maxResponseBytes);
  if (RefusedDowngrade(easy, code, request)) ThrowRefusedDowngrade();
  if (code != CURLE_OK) ThrowCurlError(code, errorBuffer);
  return std::move(sink.body);
}

}  // namespace uploader
