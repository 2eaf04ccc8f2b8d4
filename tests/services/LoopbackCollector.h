#pragma once
// A one-thread HTTP server on 127.0.0.1 at an ephemeral port that takes POSTs, keeps their
// bodies and answers 204. It serves only until it is destroyed and reads at most 1 MiB a request.

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace services_test {

class LoopbackCollector {
 public:
  LoopbackCollector() : server_([this](int client) { Answer(client); }) { port = server_.port; }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/collect"; }

  // Bodies received so far; waits up to maxSeconds for at least `count`.
  std::vector<std::string> Bodies(size_t count, double maxSeconds) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return bodies_.size() >= count; });
    return bodies_;
  }

  int port = 0;

 private:
  void Answer(int client) {
    std::string request = test_support::ReadRequest(client);
    size_t split = request.find("\r\n\r\n");
    std::string body = split == std::string::npos ? "" : request.substr(split + 4);
    const char reply[] = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
    send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
    close(client);
    std::lock_guard lock(mutex_);
    bodies_.push_back(body);
    arrived_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> bodies_;
  test_support::LoopbackServer server_;  // last, so it stops before the rest goes
};

}  // namespace services_test
