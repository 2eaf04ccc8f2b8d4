#pragma once
// Where the local analytics and attribution services put their events: one JSON line per event
// ({"time": Unix seconds, "service", "name", "parameters"}) appended to events.jsonl in the data
// folder, a list for the console's "events" command, and, when a collector address is set, the
// queue of the uploader that sends them in batches. Safe to call from any thread.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Json.h"
#include "services/EventUploader.h"

class EventLog {
 public:
  static constexpr size_t kMaxRecent = 2000;  // beyond this the console list drops its oldest
  // Past this size events.jsonl becomes events.1.jsonl (replacing an older one) and a new file
  // starts, so a long-running game keeps at most about twice this on disk.
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

  EventLog();
  ~EventLog();
  static EventLog& Shared();

  void Record(const std::string& service, const std::string& name, const Json& parameters);
  // The events recorded since the last call, oldest first: [{service, name, parameters}, …].
  Json TakeRecent();
  // An empty address stops sending; events already queued for the old address still go.
  void SetCollector(const std::string& url, EventUploader::Options options = {});
  // Sent along with every batch.
  void SetUserProperty(const std::string& name, const std::string& value);
  // Borrowed; nullptr while nothing is sent. For tests and tools.
  EventUploader* uploader() const { return uploader_.get(); }

  // <data folder>/events.jsonl; empty when the application has no data folder.
  static std::string FilePath();
  // "events": the events since the last "events" command.
  static void AddConsoleCommand();

  // The size at which the file is rotated; smaller in tests.
  std::uintmax_t maxFileBytes = kMaxFileBytes;

 private:
  void Append(const std::string& line);
  void Open(const std::string& path);

  std::mutex mutex_;
  std::ofstream file_;
  std::string openPath_;
  std::uintmax_t fileBytes_ = 0;  // the open file's size, counted as lines are appended
  bool writeFailed_ = false;
  bool rotateFailed_ = false;  // then the file just grows, with one warning
  // The JSON values live in the .cpp, so this header needs only the JSON forward declaration.
  struct Memory;
  std::unique_ptr<Memory> memory_;
  std::unique_ptr<EventUploader> uploader_;
};
