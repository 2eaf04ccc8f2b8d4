#pragma once
// Stores preference texts off the main thread, through a connection of its own to the preference
// database, so neither making the text nor the disk sync stalls a frame. One write at a time: the
// next is accepted only once the previous one has finished. Called from the main thread only.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class PreferenceStore;

class PreferenceWriter {
 public:
  struct Outcome {
    bool ok = false;
    std::string error;  // the database's reason when not ok
  };

  // The connection to the file at path is opened by the worker, at the first write.
  explicit PreferenceWriter(std::string path);
  // Finishes the write in flight, then stops the worker.
  ~PreferenceWriter();
  PreferenceWriter(const PreferenceWriter&) = delete;
  PreferenceWriter& operator=(const PreferenceWriter&) = delete;

  // Makes the text on the worker and stores it under key; returns at once. makeText must own
  // what it reads (a snapshot), since the caller goes on changing the original. False, with
  // nothing taken, while a write is in flight.
  bool Write(std::string key, std::function<std::string()> makeText);
  bool Busy() const;
  // Writes accepted by every writer since the start (main thread), so a frame can tell it wrote.
  static uint64_t WritesAccepted();
  // The outcome of a write that finished since the last call, once.
  std::optional<Outcome> TakeOutcome();
  // Blocks until no write is in flight; then as TakeOutcome.
  std::optional<Outcome> Wait();

 private:
  void Run();

  const std::string path;
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool busy = false;  // a job is waiting or being written
  bool stopping = false;
  std::string key;
  std::function<std::string()> makeText;
  std::optional<Outcome> outcome;
  std::unique_ptr<PreferenceStore> store;  // the worker's own; touched on the worker thread only
  std::thread worker;
};
