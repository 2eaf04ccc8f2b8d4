#pragma once
// A one-thread HTTP server on 127.0.0.1 at an ephemeral port that takes POSTs, keeps their
// bodies and answers 204. It serves only until it is destroyed and reads at most 1 MiB a request.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

class LoopbackCollector {
 public:
  LoopbackCollector() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackCollector() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/collect"; }

  // Bodies received so far; waits up to maxSeconds for at least `count`.
  std::vector<std::string> Bodies(size_t count, double maxSeconds) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return bodies_.size() >= count; });
    return bodies_;
  }

  int port = 0;

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request = Read(client);
      size_t split = request.find("\r\n\r\n");
      std::string body = split == std::string::npos ? "" : request.substr(split + 4);
      const char reply[] = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
      send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
      close(client);
      std::lock_guard lock(mutex_);
      bodies_.push_back(body);
      arrived_.notify_all();
    }
  }

  // Reads the head, then as many body bytes as Content-Length says.
  static std::string Read(int client) {
    std::string request;
    char buffer[4096];
    size_t want = std::string::npos;
    while (request.size() < (1u << 20)) {
      size_t split = request.find("\r\n\r\n");
      if (split != std::string::npos && want == std::string::npos) {
        size_t at = request.find("Content-Length:");
        want = split + 4 + (at == std::string::npos ? 0 : std::strtoul(request.c_str() + at + 15, nullptr, 10));
      }
      if (want != std::string::npos && request.size() >= want) break;
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    return request;
  }

  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> bodies_;
};

}  // namespace services_test
