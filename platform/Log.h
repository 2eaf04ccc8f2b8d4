#pragma once

#include <functional>
#include <sstream>
#include <string>

enum class LogLevel { Info, Warning, Error };

// Process-wide logging to stderr with a level prefix. Arguments are streamed, so
// Log::Warning("key ", key, " missing") needs no format library.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  template <typename... Args>
  static void Info(const Args&... args) { Write(LogLevel::Info, Join(args...)); }
  template <typename... Args>
  static void Warning(const Args&... args) { Write(LogLevel::Warning, Join(args...)); }
  template <typename... Args>
  static void Error(const Args&... args) { Write(LogLevel::Error, Join(args...)); }

  // Quiet stops the stderr output; an installed sink still receives every line.
  static void SetQuiet(bool quiet);
  // Receives every line (tests capture with it); an empty function removes it.
  // The sink is called outside the log's lock, so it may log itself.
  static void SetSink(Sink sink);
  // Also receives every line, apart from the sink so that a test capturing lines with SetSink
  // does not hide them from its program's check of unexpected errors.
  static void SetObserver(Sink observer);
  static const char* LevelName(LogLevel level);

  static void Write(LogLevel level, const std::string& message);

 private:
  template <typename... Args>
  static std::string Join(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
  }
};
