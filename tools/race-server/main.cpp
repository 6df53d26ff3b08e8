// race-server: a small HTTP server speaking the race-data protocol, for tests and trials of
// the uploader. Prints the port it listens on as the first line of standard output.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "routes.h"

namespace {

constexpr const char* kUsage =
    "usage: race-server --data FOLDER --users FILE [--host 127.0.0.1] [--port 0]\n"
    "                   [--misbehave none|wrong-checksum|http-500|slow|close-mid-body|endless-body|\n"
    "                                trickle|steady|long-error]\n"
    "                   [--delay SECONDS] [--log FILE]\n"
    "--delay: how long slow waits and trickle trickles.\n"
    "Port 0 picks a free port. The port is printed as the first line of standard output.\n";

int Fail(const std::string& message) {
  std::cerr << "race-server: " << message << '\n' << kUsage;
  return 2;
}

bool ParseNumber(const std::string& text, int& value) {
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || number < 0 || number > 65535) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options{
      {"--host", "127.0.0.1"}, {"--port", "0"}, {"--misbehave", "none"}, {"--delay", "5"}, {"--log", ""}};
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (name.rfind("--", 0) != 0 || i + 1 >= argc) return Fail("bad argument " + name);
    options[name] = argv[++i];
  }
  if (!options.count("--data") || !options.count("--users")) return Fail("--data and --users are required");

  int port = 0;
  int delay = 0;
  if (!ParseNumber(options["--port"], port)) return Fail("bad port " + options["--port"]);
  if (!ParseNumber(options["--delay"], delay)) return Fail("bad delay " + options["--delay"]);
  const auto misbehaviour = race_server::ParseMisbehaviour(options["--misbehave"]);
  if (!misbehaviour) return Fail("unknown misbehaviour " + options["--misbehave"]);
  auto users = race_server::Users::Load(options["--users"]);
  if (!users) return Fail("cannot read users file " + options["--users"]);

  const race_server::ServerConfig config{race_server::RaceStore(options["--data"]), std::move(*users),
                                         *misbehaviour, delay, options["--log"]};
  httplib::Server server;
  race_server::RegisterRoutes(server, config);

  const std::string& host = options["--host"];
  if (port == 0) {
    port = server.bind_to_any_port(host);
    if (port < 0) return Fail("cannot listen on " + host);
  } else if (!server.bind_to_port(host, port)) {
    return Fail("cannot listen on " + host + ":" + std::to_string(port));
  }
  std::printf("%d\n", port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
