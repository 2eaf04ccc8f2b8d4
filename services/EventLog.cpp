/*
 * Records each event in up to three places under one mutex: the file, a bounded list in memory and
 * the uploader's queue. Record builds and serialises the line before taking the lock, then Append
 * opens or rotates the file as needed. A failure to write costs only the file copy, since the list
 * and the uploader are still fed. User properties are kept here so that a collector set later
 * receives them too.
 */
#include "services/EventLog.h"

#include <deque>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Log.h"

struct EventLog::Memory {
  std::deque<Json> recent;
  Json userProperties = Json::object();
};

EventLog::EventLog() : memory_(std::make_unique<Memory>()) {}
EventLog::~EventLog() = default;

EventLog& EventLog::Shared() {
  static EventLog log;
  return log;
}

std::string EventLog::FilePath() {
  if (Application::persistentDataPath.empty()) return "";
  return Application::persistentDataPath + "/events.jsonl";
}

void EventLog::Record(const std::string& service, const std::string& name, const Json& parameters) {
  Json params = parameters.is_object() ? parameters : Json::object();
  Json line{{"time", Clock::UnixSeconds()}, {"service", service}, {"name", name}, {"parameters", params}};
  // The replace handler substitutes invalid UTF-8; with the default handler dump would throw on
  // it.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  Append(text);
  if (memory_->recent.size() >= kMaxRecent) memory_->recent.pop_front();
  memory_->recent.push_back(Json{{"service", service}, {"name", name}, {"parameters", std::move(params)}});
  if (uploader_) uploader_->Enqueue(std::move(line));
}

// Runs with mutex_ held by Record, which guards the stream and the byte count.
void EventLog::Append(const std::string& line) {
  std::string path = FilePath();
  if (path.empty()) return;
  if (path != openPath_) Open(path);  // the data folder changed (tests, tools)
  // The 1 is the newline. With a limit of 100 and 90 bytes written, a line of 9 fits exactly,
  // while a line of 10 makes 101 and rotates first. An empty file is never rotated, so a line
  // longer than the limit still gets written.
  if (file_.is_open() && !rotateFailed_ && fileBytes_ > 0 && fileBytes_ + line.size() + 1 > maxFileBytes) {
    file_.close();
    std::error_code ec;
    std::filesystem::rename(path, std::filesystem::path(path).replace_extension(".1.jsonl"), ec);
    if (ec) {
      rotateFailed_ = true;
      Log::Warning("analytics: cannot rotate the event log ", path, " (", ec.message(), "); it keeps growing");
    }
    // Reopened even when the rename failed; appending then carries on in the same file.
    Open(path);
  }
  if (file_.is_open()) {
    file_ << line << '\n';
    file_.flush();
    fileBytes_ += line.size() + 1;
  }
  if ((!file_.is_open() || !file_) && !writeFailed_) {
    writeFailed_ = true;
    Log::Warning("analytics: cannot write the event log ", path, "; events are kept in memory only");
  }
}

void EventLog::Open(const std::string& path) {
  file_.close();
  // Closing a stream that has no open file sets its fail bit, so the state is cleared before
  // opening.
  file_.clear();
  file_.open(path, std::ios::app | std::ios::binary);
  std::error_code ec;
  // The size comes from disk because the file may already hold lines from an earlier run, and
  // those count towards the limit.
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  fileBytes_ = ec ? 0 : size;
  openPath_ = path;
  writeFailed_ = false;
}

Json EventLog::TakeRecent() {
  std::lock_guard lock(mutex_);
  Json out = Json::array();
  for (Json& e : memory_->recent) out.push_back(std::move(e));
  memory_->recent.clear();
  return out;
}

void EventLog::SetCollector(const std::string& url, EventUploader::Options options) {
  std::unique_ptr<EventUploader> old;
  {
    std::lock_guard lock(mutex_);
    old = std::move(uploader_);
    if (!url.empty()) {
      uploader_ = std::make_unique<EventUploader>(url, options);
      // A new uploader starts with an empty context, so the properties set so far are replayed
      // into it.
      for (const auto& [key, value] : memory_->userProperties.items()) uploader_->SetContext(key, value.get<std::string>());
    }
  }
  // The old uploader finishes its queue outside the lock, so recording never waits for it.
  old.reset();
}

void EventLog::SetUserProperty(const std::string& name, const std::string& value) {
  std::lock_guard lock(mutex_);
  memory_->userProperties[name] = value;
  if (uploader_) uploader_->SetContext(name, value);
}

void EventLog::AddConsoleCommand() {
  Console::AddCommand("events", "events", [](const std::vector<std::string>& args, std::string& error) -> Json {
    if (!args.empty()) {
      error = "usage: events";
      return nullptr;
    }
    return Shared().TakeRecent();
  });
}
