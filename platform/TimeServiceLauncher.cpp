#include "platform/TimeServiceLauncher.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <charconv>
#include <chrono>
#include <string_view>
#include <vector>

#include "platform/Log.h"

extern char** environ;

namespace {

constexpr int kConnectTimeoutMs = 300;   // a local server that is up accepts at once
constexpr int kStartTimeoutMs = 5000;    // how long the service may take to say it listens
constexpr int kStopTimeoutMs = 2000;     // how long it may take to end after SIGTERM

using SteadyClock = std::chrono::steady_clock;

int MillisecondsLeft(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// True when a TCP connection to address:port is accepted within the time-out.
bool Answers(const std::string& address, int port) {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return false;
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &target.sin_addr);
  bool connected = connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd p{s, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    connected = poll(&p, 1, kConnectTimeoutMs) == 1 && getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                error == 0;
  }
  close(s);
  return connected;
}

// Reads from fd until a line starting with "listening on " arrives, the pipe closes or time runs out.
bool WaitForListening(int fd) {
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  std::string seen;
  char buffer[256];
  while (seen.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
  }
  return seen.starts_with("listening on ");
}

}  // namespace

bool TimeServiceLauncher::LoopbackAddress(const std::string& host, std::string& address, int& port) {
  size_t colon = host.rfind(':');
  std::string name = host.substr(0, colon);
  port = 80;
  if (colon != std::string::npos) {
    std::string_view digits = std::string_view(host).substr(colon + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) return false;
  }
  if (name == "localhost") {
    address = "127.0.0.1";
    return true;
  }
  in_addr ip{};
  if (inet_pton(AF_INET, name.c_str(), &ip) != 1 || (ntohl(ip.s_addr) >> 24) != 127) return false;
  address = name;
  return true;
}

TimeServiceLauncher::Outcome TimeServiceLauncher::StartIfNeeded(const std::string& host, const std::string& program) {
  std::string address;
  int port = 0;
  if (!LoopbackAddress(host, address, port)) return Outcome::NotLoopback;
  if (Answers(address, port)) return Outcome::AlreadyAnswering;
  if (program.empty()) {
    Log::Warning("nothing answers the time query on ", host, " and no time service is installed beside the game");
    return Outcome::NoProgram;
  }

  // Spawned, not forked: a fork would mark every page of the game copy-on-write while its other
  // threads run. The service reads its standard input until the game's end of a pipe closes,
  // which happens however the game ends; a death signal would follow the thread that spawned
  // it, which here is a worker that ends long before the game.
  std::string portText = std::to_string(port);
  std::vector<std::string> args = {program, "--host", address, "--port", portText, "--until-input-ends"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2], lifeline[2];
  if (pipe2(out, O_CLOEXEC) != 0) return Outcome::Failed;
  if (pipe2(lifeline, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return Outcome::Failed;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, lifeline[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t child = -1;
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(lifeline[0]);
  if (spawned != 0) {
    close(out[0]);
    close(out[1]);
    close(lifeline[1]);
    Log::Warning("the time service ", program, " cannot be started: ", std::strerror(spawned));
    return Outcome::Failed;
  }
  lifeline_ = lifeline[1];
  close(out[1]);
  pid_ = child;
  bool listening = WaitForListening(out[0]);
  close(out[0]);
  if (!listening) {
    Log::Warning("the time service ", program, " did not start on ", host, "; free diamonds keep the saved counters");
    Stop();
    return Outcome::Failed;
  }
  Log::Info("time service: started ", program, " on ", address, ":", port);
  return Outcome::Started;
}

void TimeServiceLauncher::Stop() {
  if (lifeline_ >= 0) close(lifeline_);
  lifeline_ = -1;
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(kStopTimeoutMs);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (MillisecondsLeft(deadline) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    usleep(10'000);
  }
  pid_ = -1;
}
