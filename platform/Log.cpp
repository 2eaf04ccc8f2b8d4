/*
 * Writes log lines to stderr and passes them to an optional sink and observer. Both live in shared
 * pointers guarded by one mutex, which also keeps the lines of different threads apart.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

std::mutex logMutex;
std::atomic<bool> quietOutput{false};
std::shared_ptr<Log::Sink> currentSink;
std::shared_ptr<Log::Sink> currentObserver;

}  // namespace

void Log::SetQuiet(bool quiet) { quietOutput = quiet; }

void Log::SetSink(Sink sink) {
  std::lock_guard lock(logMutex);
  // An empty function is stored as a null pointer, so Write needs only a pointer test.
  currentSink = sink ? std::make_shared<Sink>(std::move(sink)) : nullptr;
}

void Log::SetObserver(Sink observer) {
  std::lock_guard lock(logMutex);
  currentObserver = observer ? std::make_shared<Sink>(std::move(observer)) : nullptr;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "log";
}

void Log::Write(LogLevel level, const std::string& message) {
  // These copies keep the functions alive through the calls below, even if another thread, or the
  // sink itself, replaces them meanwhile.
  std::shared_ptr<Sink> sink;
  std::shared_ptr<Sink> observer;
  {
    std::lock_guard lock(logMutex);
    sink = currentSink;
    observer = currentObserver;
    if (!quietOutput) {
      std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
      std::fflush(stderr);
    }
  }
  if (observer) (*observer)(level, message);
  if (sink) (*sink)(level, message);
}
