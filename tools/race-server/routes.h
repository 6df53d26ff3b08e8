#pragma once
// The two endpoints, GET "/downloadrace1.php" and POST "/loadrace.php", on an httplib server,
// with an optional misbehaviour for tests of the client's failure handling.
#include <optional>
#include <string>

#include "race_store.h"
#include "users.h"

namespace httplib {
class Server;
}

namespace race_server {

enum class Misbehaviour {
  kNone,
  kSpoiltChecksum,  // download answers carry a spoilt MD5
  kServerError,     // every answer is an HTTP 500 error page
  kSlow,            // every answer waits delaySeconds before its first byte
  kCloseMidBody,    // every answer announces its length, sends half and closes the connection
  kEndlessBody,     // every answer is a chunked body that never ends
  kTrickle,         // every answer announces its length, sends two bytes a second (never its last)
                    // for delaySeconds, then falls silent as long again and drops the connection
  kSteady,          // every answer goes out at a steady 8 KB a second
  kLongError,       // every answer is "Hiba: " and 50 MB of text in lines
};

std::optional<Misbehaviour> ParseMisbehaviour(const std::string& name);

struct ServerConfig {
  RaceStore store;
  Users users;
  Misbehaviour misbehaviour = Misbehaviour::kNone;
  int delaySeconds = 5;
  std::string logPath;  // each request's line and headers are appended here when set
};

// config must outlive server.
void RegisterRoutes(httplib::Server& server, const ServerConfig& config);

}  // namespace race_server
