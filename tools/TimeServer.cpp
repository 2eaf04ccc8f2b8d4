// The game's time service: a small HTTP server that answers
//   GET /index.php?index=get_time
// with the current time in whole seconds since 1970-01-01 00:00:00 UTC as decimal text, and 404
// to anything else. It listens on 127.0.0.1 unless told otherwise.
//
//   TimeServer [--port N] [--host ADDRESS]
//
// --port 0 picks a free port. The chosen address is printed on standard output as
// "listening on HOST:PORT" once the server accepts connections. SIGINT and SIGTERM stop it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr int kDefaultPort = 8765;
constexpr size_t kMaxRequestBytes = 8192;  // a request head larger than this is refused
constexpr int kReadTimeoutMs = 5000;  // a client that sends nothing for this long is dropped
constexpr int kMaxConnections = 32;  // connections served at once; more are turned away
constexpr std::string_view kTimeTarget = "/index.php?index=get_time";

volatile sig_atomic_t stopRequested = 0;
std::atomic<int> activeConnections{0};

extern "C" void RequestStop(int) { stopRequested = 1; }

struct Options {
  std::string host = "127.0.0.1";
  int port = kDefaultPort;
};

void PrintUsage(FILE* out) {
  std::fprintf(out,
               "usage: TimeServer [--port N] [--host ADDRESS]\n"
               "  --port N        TCP port, 0 for any free one (default %d)\n"
               "  --host ADDRESS  IPv4 address to listen on (default 127.0.0.1, this machine only)\n",
               kDefaultPort);
}

// False, with a message, when the arguments are not understood.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      std::exit(0);
    }
    if ((arg == "--port" || arg == "--host") && i + 1 >= argc) {
      std::fprintf(stderr, "TimeServer: %s needs a value\n", argv[i]);
      return false;
    }
    if (arg == "--port") {
      char* end = nullptr;
      errno = 0;
      long port = std::strtol(argv[++i], &end, 10);
      if (errno != 0 || end == argv[i] || *end != '\0' || port < 0 || port > 65535) {
        std::fprintf(stderr, "TimeServer: --port needs a number from 0 to 65535, got '%s'\n", argv[i]);
        return false;
      }
      options.port = static_cast<int>(port);
    } else if (arg == "--host") {
      options.host = argv[++i];
    } else {
      std::fprintf(stderr, "TimeServer: unknown option '%s'\n", argv[i]);
      PrintUsage(stderr);
      return false;
    }
  }
  return true;
}

void SendAll(int client, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the client went away; nothing more to tell it
    sent += static_cast<size_t>(n);
  }
}

void Reply(int client, const char* status, const std::string& body) {
  std::string response = std::string("HTTP/1.1 ") + status +
                         "\r\nContent-Type: text/plain\r\nCache-Control: no-store\r\nConnection: close\r\n"
                         "Content-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n" + body;
  SendAll(client, response);
}

enum class ReadResult { Complete, TooLarge, Incomplete };

// Reads the request head (up to the blank line) within the size cap and the read time-out.
ReadResult ReadHead(int client, std::string& head) {
  char buffer[1024];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() >= kMaxRequestBytes) return ReadResult::TooLarge;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || stopRequested) return ReadResult::Incomplete;
    pollfd p{client, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
    if (ready < 0 && errno != EINTR) return ReadResult::Incomplete;
    if (ready <= 0) continue;
    ssize_t n = recv(client, buffer, std::min(sizeof buffer, kMaxRequestBytes + 4 - head.size()), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ReadResult::Incomplete;
    head.append(buffer, static_cast<size_t>(n));
  }
  return head.find("\r\n\r\n") > kMaxRequestBytes ? ReadResult::TooLarge : ReadResult::Complete;
}

void Serve(int client) {
  std::string head;
  switch (ReadHead(client, head)) {
    case ReadResult::TooLarge:
      Reply(client, "431 Request Header Fields Too Large", "request too large\n");
      return;
    case ReadResult::Incomplete:
      return;  // timed out or closed early: there is no request to answer
    case ReadResult::Complete:
      break;
  }
  // Request line: METHOD SP TARGET SP VERSION.
  std::string_view line(head.data(), head.find("\r\n"));
  size_t firstSpace = line.find(' ');
  size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos || !line.substr(secondSpace + 1).starts_with("HTTP/")) {
    Reply(client, "400 Bad Request", "bad request\n");
    return;
  }
  std::string_view method = line.substr(0, firstSpace);
  std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  if (method == "GET" && target == kTimeTarget) {
    Reply(client, "200 OK", std::to_string(static_cast<long long>(std::time(nullptr))));
    return;
  }
  Reply(client, "404 Not Found", "not found\n");
}

void ServeAndClose(int client) {
  Serve(client);
  close(client);
  --activeConnections;
}

int OpenListener(const Options& options) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(options.port));
  if (inet_pton(AF_INET, options.host.c_str(), &address.sin_addr) != 1) {
    std::fprintf(stderr, "TimeServer: --host needs an IPv4 address such as 127.0.0.1, got '%s'\n",
                 options.host.c_str());
    return -1;
  }
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    std::perror("TimeServer: socket");
    return -1;
  }
  int yes = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0) {
    std::fprintf(stderr, "TimeServer: cannot listen on %s:%d: %s\n", options.host.c_str(), options.port,
                 std::strerror(errno));
    close(listener);
    return -1;
  }
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::printf("listening on %s:%d\n", options.host.c_str(), ntohs(address.sin_port));
  std::fflush(stdout);
  return listener;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  InstallSignalHandlers();
  int listener = OpenListener(options);
  if (listener < 0) return 1;

  while (!stopRequested) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;  // also wakes for a signal
    int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    if (activeConnections >= kMaxConnections) {
      Reply(client, "503 Service Unavailable", "busy\n");
      close(client);
      continue;
    }
    ++activeConnections;
    std::thread(ServeAndClose, client).detach();
  }
  close(listener);
  // Connections in progress finish within their read time-out.
  for (int i = 0; i < kReadTimeoutMs / 20 && activeConnections > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;
}
