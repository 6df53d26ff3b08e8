#pragma once
// An httplib server of the test's own (redirects, https) served on a free loopback port by a
// thread of its own, from construction, once its handlers are set, until destruction. Declared
// after the server and whatever its handlers use, so that it stops before they go.
#include <httplib.h>

#include <stdexcept>
#include <thread>

namespace transfer_test {

class LoopbackThread {
 public:
  explicit LoopbackThread(httplib::Server& server) : server_(server) {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot listen on loopback");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the loop runs would leave the thread listening for ever.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackThread() {
    server_.stop();
    thread_.join();
  }
  LoopbackThread(const LoopbackThread&) = delete;
  LoopbackThread& operator=(const LoopbackThread&) = delete;

  int Port() const { return port_; }

 private:
  httplib::Server& server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace transfer_test
