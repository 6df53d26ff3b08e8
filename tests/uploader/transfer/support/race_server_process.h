#pragma once
// Runs the real race-server executable as a child process on a loopback port it picks itself.
// The constructor returns once the server listens; the destructor stops it.
#include <sys/types.h>

#include <string>
#include <vector>

namespace transfer_test {

class RaceServerProcess {
 public:
  // extraArguments go after --data and --users, e.g. {"--misbehave", "slow"}.
  RaceServerProcess(const std::string& dataFolder, const std::string& usersFile,
                    const std::vector<std::string>& extraArguments = {});
  ~RaceServerProcess();
  RaceServerProcess(const RaceServerProcess&) = delete;
  RaceServerProcess& operator=(const RaceServerProcess&) = delete;

  int Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace transfer_test
