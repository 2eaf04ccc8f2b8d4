#pragma once
// Starts the game's own time service when the settings point the time query at this machine and
// nothing answers there, so an installed game started from the desktop menu has its free
// diamonds' clock; stops it again when the game ends, also when the game crashes. A host on
// another machine is left alone. Any thread may start it; it lives until Stop or the process ends.

#include <string>

#include <sys/types.h>

class TimeServiceLauncher {
 public:
  enum class Outcome { NotLoopback, AlreadyAnswering, NoProgram, Failed, Started };

  TimeServiceLauncher() = default;
  TimeServiceLauncher(const TimeServiceLauncher&) = delete;
  TimeServiceLauncher& operator=(const TimeServiceLauncher&) = delete;
  ~TimeServiceLauncher() { Stop(); }

  // host is the settings' "name[:port]" (port 80 when none). program is the time service to run
  // with --host and --port; empty when none was found. Waits at most a few seconds, until the
  // service says it is listening.
  Outcome StartIfNeeded(const std::string& host, const std::string& program);
  // Ends the started service (SIGTERM, then SIGKILL if it lingers); nothing when none runs.
  void Stop();

  bool running() const { return pid_ > 0; }
  // The loopback IPv4 address and port a host names, or false when it names another machine.
  static bool LoopbackAddress(const std::string& host, std::string& address, int& port);

 private:
  pid_t pid_ = -1;
  int lifeline_ = -1;  // the game's end of the pipe the service watches; closing it ends the service
};
