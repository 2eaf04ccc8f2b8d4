#pragma once
// Loopback helpers for the time-service tests: an in-test server on 127.0.0.1 at a free port
// that answers every request with a body the test sets, the built TimeServer program started
// on a free port, and a port where nothing listens.

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LoopbackServer.h"

namespace rewards_test {

using test_support::UnusedPort;

class TimeServiceStub {
 public:
  TimeServiceStub() : server_([this](int client) { Answer(client); }) { port = server_.port; }

  std::string Host() const { return "127.0.0.1:" + std::to_string(port); }
  void SetBody(std::string body) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
  }
  std::string LastTarget() {
    std::lock_guard lock(mutex_);
    return lastTarget_;
  }

  int port = 0;

 private:
  void Answer(int client) {
    std::string request = test_support::ReadRequest(client);
    std::string body;
    {
      std::lock_guard lock(mutex_);
      lastTarget_ = test_support::RequestTarget(request);
      body = body_;
    }
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
    send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(client);
  }

  std::mutex mutex_;
  std::string body_;
  std::string lastTarget_;
  test_support::LoopbackServer server_;  // last, so it stops before the rest goes
};

// The built TimeServer program on a free loopback port; stopped with SIGTERM when destroyed.
class TimeServerProcess {
 public:
  static std::string Binary() { return IDLE_BUILD_DIR "/tools/TimeServer"; }

  // Starts the program with `arguments` after the program name; `port` is 0 when it did not
  // report a listening address.
  explicit TimeServerProcess(std::vector<std::string> arguments = {"--port", "0"}) {
    // Everything the child needs is made before fork: only plain system calls are safe there.
    std::string binary = Binary();
    std::vector<char*> argv{binary.data()};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    output = fdopen(out[0], "r");
    char line[128] = {};
    // The program prints its address once it accepts connections.
    if (output && std::fgets(line, sizeof line, output)) {
      std::string text = line;
      size_t colon = text.rfind(':');
      if (text.starts_with("listening on ") && colon != std::string::npos) {
        address = text.substr(13, text.find_last_not_of("\r\n") - 12);
        port = std::stoi(text.substr(colon + 1));
      }
    }
  }
  ~TimeServerProcess() {
    if (pid > 0 && !exited) {
      kill(pid, SIGTERM);
      Wait();
    }
    if (output) std::fclose(output);
  }

  // Waits for the program to end; its exit status, or -1 when it was killed by a signal.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    exited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid = -1;
  int port = 0;
  std::string address;  // as the program reported it: "127.0.0.1:PORT"
  bool exited = false;
  FILE* output = nullptr;
};

}  // namespace rewards_test
