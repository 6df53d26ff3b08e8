#include "routes.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace race_server {
namespace {

constexpr const char* kTextType = "text/html; charset=windows-1250";
constexpr std::string_view kErrorPage =
    "<html><head><title>500 Internal Server Error</title></head>"
    "<body><h1>Internal Server Error</h1></body></html>";

// httplib files the connection's addresses among the request headers; they were never sent.
bool IsConnectionNote(const std::string& name) {
  return name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" || name == "REMOTE_PORT";
}

void LogRequest(const ServerConfig& config, const httplib::Request& request) {
  if (config.logPath.empty()) return;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::ofstream log(config.logPath, std::ios::binary | std::ios::app);
  log << request.method << ' ' << request.target << '\n';
  for (const auto& [name, value] : request.headers)
    if (!IsConnectionNote(name)) log << name << ": " << value << '\n';
  log << '\n';
}

void SendHalfThenClose(httplib::Response& response, std::string answer) {
  auto shared = std::make_shared<std::string>(std::move(answer));
  const std::size_t half = shared->size() / 2;
  response.set_content_provider(shared->size(), kTextType,
                                [shared, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                  if (offset >= half) return false;  // drops the connection
                                  return sink.write(shared->data() + offset, half - offset);
                                });
}

void SendEndlessBody(httplib::Response& response) {
  auto block = std::make_shared<std::string>(64 * 1024, 'A');
  response.set_chunked_content_provider(kTextType, [block](std::size_t, httplib::DataSink& sink) {
    return sink.write(block->data(), block->size());
  });
}

void SendTrickle(httplib::Response& response, std::string answer, int seconds) {
  auto shared = std::make_shared<std::string>(std::move(answer));
  const auto trickleEnd = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  response.set_content_provider(
      shared->size(), kTextType,
      [shared, trickleEnd, seconds](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (std::chrono::steady_clock::now() < trickleEnd && length > 1) {
          std::this_thread::sleep_for(std::chrono::seconds(1));
          return sink.write(shared->data() + offset, std::min<std::size_t>(2, length - 1));
        }
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        return false;  // drops the connection
      });
}

// 1 KB every eighth of a second: 8 KB a second.
constexpr std::size_t kSteadySliceBytes = 1024;
constexpr std::chrono::milliseconds kSteadySliceInterval{125};

void SendSteadily(httplib::Response& response, std::string answer) {
  auto shared = std::make_shared<std::string>(std::move(answer));
  response.set_content_provider(
      shared->size(), kTextType, [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::this_thread::sleep_for(kSteadySliceInterval);
        return sink.write(shared->data() + offset, std::min(kSteadySliceBytes, length));
      });
}

constexpr std::size_t kLongErrorBytes = 50u * 1024 * 1024;

// "Hiba: " and numbered lines of words up to kLongErrorBytes in all.
std::string LongErrorText() {
  std::string text = "Hiba: ";
  text.reserve(kLongErrorBytes + 128);
  char line[128];
  for (unsigned number = 1; text.size() < kLongErrorBytes; ++number) {
    const int length = std::snprintf(line, sizeof line,
                                     "%08u. sor: a kiszolg\xE1l\xF3 hib\xE1t jelzett, a k\xE9r\xE9s nem "
                                     "teljes\xEDthet\xF5.\r\n",
                                     number);
    text.append(line, static_cast<std::size_t>(length));
  }
  text.resize(kLongErrorBytes);
  return text;
}

// Answers with text, bent by the configured misbehaviour.
void Answer(const ServerConfig& config, httplib::Response& response, std::string text) {
  switch (config.misbehaviour) {
    case Misbehaviour::kServerError:
      response.status = 500;
      response.set_content(std::string(kErrorPage), kTextType);
      return;
    case Misbehaviour::kSlow:
      std::this_thread::sleep_for(std::chrono::seconds(config.delaySeconds));
      break;
    case Misbehaviour::kCloseMidBody:
      SendHalfThenClose(response, std::move(text));
      return;
    case Misbehaviour::kEndlessBody:
      SendEndlessBody(response);
      return;
    case Misbehaviour::kTrickle:
      SendTrickle(response, std::move(text), config.delaySeconds);
      return;
    case Misbehaviour::kSteady:
      SendSteadily(response, std::move(text));
      return;
    case Misbehaviour::kLongError:
      response.set_content(LongErrorText(), kTextType);
      return;
    case Misbehaviour::kNone:
    case Misbehaviour::kSpoiltChecksum:
      break;
  }
  response.set_content(std::move(text), kTextType);
}

std::string DownloadAnswer(const ServerConfig& config, const httplib::Request& request) {
  if (!config.users.Accepts(request.get_param_value("f"), request.get_param_value("j")))
    return std::string(kWrongCredentials);
  const std::optional<StoredRace> race = config.store.FindRace(request.get_param_value("rid"));
  if (!race) return std::string(kUnknownRace);
  return DataSetAnswer(race->body, race->top, config.misbehaviour == Misbehaviour::kSpoiltChecksum);
}

std::string UploadAnswer(const ServerConfig& config, const httplib::Request& request) {
  const UploadParse parse = ParseUploadBody(request.body);
  if (!parse.race) return parse.error;
  if (!config.users.Accepts(parse.race->userName, parse.race->password))
    return std::string(kWrongCredentials);
  if (!config.store.SaveUpload(*parse.race)) return std::string(kStoreFailed);
  return "ok";
}

}  // namespace

std::optional<Misbehaviour> ParseMisbehaviour(const std::string& name) {
  if (name == "none") return Misbehaviour::kNone;
  if (name == "wrong-checksum") return Misbehaviour::kSpoiltChecksum;
  if (name == "http-500") return Misbehaviour::kServerError;
  if (name == "slow") return Misbehaviour::kSlow;
  if (name == "close-mid-body") return Misbehaviour::kCloseMidBody;
  if (name == "endless-body") return Misbehaviour::kEndlessBody;
  if (name == "trickle") return Misbehaviour::kTrickle;
  if (name == "steady") return Misbehaviour::kSteady;
  if (name == "long-error") return Misbehaviour::kLongError;
  return std::nullopt;
}

void RegisterRoutes(httplib::Server& server, const ServerConfig& config) {
  server.Get("/downloadrace1.php", [&config](const httplib::Request& request, httplib::Response& response) {
    LogRequest(config, request);
    Answer(config, response, DownloadAnswer(config, request));
  });
  server.Post("/loadrace.php", [&config](const httplib::Request& request, httplib::Response& response) {
    LogRequest(config, request);
    Answer(config, response, UploadAnswer(config, request));
  });
}

}  // namespace race_server
