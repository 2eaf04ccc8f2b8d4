#pragma once
// Sends analytics events to the collector in batches on a worker thread, so play never waits on
// the network. The queue is bounded: when it is full the oldest event goes and is counted. A
// batch is sent when it is full, when its oldest event has waited flushSeconds, or on Flush; a
// batch that fails is dropped and counted (events are fire-and-forget).
//
// Body of a batch: {"context": {user properties}, "events": [event, …]} as JSON.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Json.h"

class EventUploader {
 public:
  struct Options {
    size_t maxQueued = 2000;
    size_t batchSize = 50;
    double flushSeconds = 5;     // longest wait of a queued event before its batch goes
    double timeoutSeconds = 5;   // one POST
    double quitSeconds = 1;      // longest the destructor waits; a POST still going is cancelled
  };
  struct Counters {
    size_t queued = 0;         // waiting to be sent
    size_t dropped = 0;        // pushed out of a full queue
    size_t sent = 0;           // events in batches the collector accepted
    size_t failedBatches = 0;  // batches the collector did not accept
    size_t failedEvents = 0;   // events in those batches
  };

  EventUploader(std::string url, Options options);
  // Sends what is still queued (stopping at the first failure) for at most quitSeconds, then
  // cancels a POST still going and ends the worker. What is not sent stays in the event log.
  ~EventUploader();
  EventUploader(const EventUploader&) = delete;
  EventUploader& operator=(const EventUploader&) = delete;

  void Enqueue(Json event);
  void SetContext(const std::string& key, const std::string& value);
  // Sends every queued event now, in batches.
  void Flush();
  Counters counters() const;
  const std::string& url() const { return url_; }
  // Blocks until `events` events were sent or failed in total, or maxSeconds pass (tests, tools).
  bool WaitUntilDone(size_t events, double maxSeconds) const;

 private:
  using SteadyClock = std::chrono::steady_clock;
  void Run();
  bool Due(SteadyClock::time_point now) const;
  // Takes the front batch under the lock and posts it without the lock.
  bool SendOne(std::unique_lock<std::mutex>& lock);

  const std::string url_;
  const Options options_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  // The JSON values live in the .cpp, so this header needs only the JSON forward declaration.
  struct Pending;
  std::unique_ptr<Pending> pending_;
  Counters counters_;
  SteadyClock::time_point oldestAt_;
  bool flushRequested_ = false;
  bool failing_ = false;
  bool stopping_ = false;
  bool finished_ = false;  // the worker has left Run
  SteadyClock::time_point quitDeadline_;
  std::atomic<bool> cancel_{false};  // read by the POST in flight
  std::thread worker_;
};
