#pragma once
// The socket plumbing of the in-test HTTP servers: one thread accepting on 127.0.0.1 at an
// ephemeral port, a bounded request reader, and a port where nothing listens.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace test_support {

// A port on 127.0.0.1 that was free a moment ago: connections to it are refused.
inline int UnusedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

// Reads the head, then as many body bytes as Content-Length says; at most 1 MiB, and it gives
// up on a peer that stays silent for two seconds.
inline std::string ReadRequest(int client) {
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

// The target of the request line ("/path" of "GET /path HTTP/1.1"); empty when there is none.
inline std::string RequestTarget(const std::string& request) {
  size_t space = request.find(' ');
  size_t end = space == std::string::npos ? space : request.find(' ', space + 1);
  return end == std::string::npos ? "" : request.substr(space + 1, end - space - 1);
}

// Accepts connections one at a time on its own thread and hands each to `serve`, which answers
// and closes it. Declare it after whatever `serve` uses, so it stops first.
class LoopbackServer {
 public:
  using Serve = std::function<void(int client)>;

  explicit LoopbackServer(Serve serve) : serve_(std::move(serve)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 16);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackServer() {
    Stop();
    close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Ends the accepting thread; no connection is handed over after it returns.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  int port = 0;

 private:
  void Run() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client >= 0) serve_(client);
    }
  }

  Serve serve_;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace test_support
