// The game's time service: a small HTTP server that answers
//   GET /index.php?index=get_time
// with the current time in whole seconds since 1970-01-01 00:00:00 UTC as decimal text, and 404
// to anything else. It listens on 127.0.0.1 unless told otherwise.
//
//   TimeServer [--port N] [--host ADDRESS] [--until-input-ends]
//
// --port 0 picks a free port. --until-input-ends stops it when its standard input ends: the game
// that starts it holds the other end of a pipe, so the service goes when the game goes. The chosen address is printed on standard output as
// "listening on HOST:PORT" once the server accepts connections. SIGINT and SIGTERM stop it.
// The HTTP side is cpp-httplib: a head line over its fixed 8192-byte cap or a malformed request
// line gets 400, a longer target 414 and a body over the cap 413; a client silent for the read time-out is
// dropped, and the library's thread pool serves a few clients at once while others queue.

#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <httplib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr int kDefaultPort = 8765;
constexpr int kReadTimeoutSeconds = 5;       // a client that sends nothing for this long is dropped
constexpr size_t kMaxBodyBytes = 1024;  // the time query has no body; a larger one is refused
constexpr std::string_view kTimeTarget = "/index.php?index=get_time";

struct Options {
  std::string host = "127.0.0.1";
  int port = kDefaultPort;
  bool untilInputEnds = false;
};

void Answer(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(body, "text/plain");
}

void Configure(httplib::Server& server) {
  // One request per connection: the game asks once and a client never waits on a kept-alive socket.
  server.set_keep_alive_max_count(1);
  server.set_read_timeout(kReadTimeoutSeconds, 0);
  server.set_write_timeout(kReadTimeoutSeconds, 0);
  server.set_payload_max_length(kMaxBodyBytes);
  server.Get(".*", [](const httplib::Request& req, httplib::Response& res) {
    if (req.target == kTimeTarget)
      Answer(res, 200, std::to_string(static_cast<long long>(std::time(nullptr))));
    else
      Answer(res, 404, "not found\n");
  });
  // Every refusal says what it is in words, so no reply but the answer starts with a digit.
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.status == 404)
      Answer(res, 404, "not found\n");
    else if (res.status == 413 || res.status == 414)
      Answer(res, res.status, "request too large\n");
    else
      Answer(res, res.status, "bad request\n");
  });
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"The game's time service: answers GET /index.php?index=get_time with the seconds since 1970."};
  app.add_option("--port", options.port, "TCP port from 0 to 65535, 0 for any free one")
      ->type_name("N")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535).description(""));
  app.add_option("--host", options.host, "IPv4 address to listen on (127.0.0.1 is this machine only)")
      ->type_name("ADDRESS")
      ->capture_default_str();
  app.add_flag("--until-input-ends", options.untilInputEnds, "stop when standard input ends (the starter has gone)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  in_addr ip{};
  if (inet_pton(AF_INET, options.host.c_str(), &ip) != 1) {
    std::fprintf(stderr, "TimeServer: --host needs an IPv4 address such as 127.0.0.1, got '%s'\n",
                 options.host.c_str());
    return 1;
  }

  // The signals are taken by one thread with sigwait, which may stop the server safely; every
  // thread made after this inherits the blocked set.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  Configure(server);
  int port = options.port;
  bool bound = port == 0 ? (port = server.bind_to_any_port(options.host)) > 0 : server.bind_to_port(options.host, port);
  if (!bound) {
    std::fprintf(stderr, "TimeServer: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }

  std::atomic<bool> signalled{false};
  std::atomic<bool> listenEnded{false};
  std::thread stopper([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    signalled = true;
    // A signal may come before the server loop runs, when stop() would do nothing yet.
    while (!listenEnded) {
      if (server.is_running()) {
        server.stop();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  if (options.untilInputEnds) {
    // Ends like a stop signal, through the stopper; detached, as it may sit in read() to the end.
    std::thread([] {
      char buffer[64];
      while (true) {
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
      }
      kill(getpid(), SIGTERM);
    }).detach();
  }
  std::printf("listening on %s:%d\n", options.host.c_str(), port);
  std::fflush(stdout);
  bool ended = server.listen_after_bind();
  listenEnded = true;
  // The server ended by itself: wake the stopper so it can be joined.
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return signalled || ended ? 0 : 1;
}
