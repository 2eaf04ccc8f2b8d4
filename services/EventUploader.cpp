/*
 * Sends queued events to a collector from one worker thread, as JSON bodies that hold the shared
 * context and a batch of events. Callers change the state under the mutex and wake the worker,
 * which sends once a batch is full, old enough or flushed. The mutex is released during the
 * request, so events can be queued meanwhile. On destruction the remaining queue gets a limited
 * time, after which the request is told to cancel and the thread is joined.
 */
#include "services/EventUploader.h"

#include <algorithm>
#include <deque>

#include <nlohmann/json.hpp>

#include "platform/HttpPost.h"
#include "platform/Log.h"

struct EventUploader::Pending {
  std::deque<Json> queue;
  Json context = Json::object();
};

EventUploader::EventUploader(std::string url, Options options)
    : url_(std::move(url)), options_(options), pending_(std::make_unique<Pending>()) {
  // Started in the body, when the members that Run uses are already initialised.
  worker_ = std::thread([this] { Run(); });
}

EventUploader::~EventUploader() {
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    quitDeadline_ = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, options_.quitSeconds)));
    changed_.notify_all();
    // A collector that accepts and never answers must not hold the quit for a whole time-out.
    if (!changed_.wait_until(lock, quitDeadline_, [this] { return finished_; })) cancel_ = true;
  }
  // Joined only after the lock is released, because the worker must take the mutex again to
  // finish.
  worker_.join();
}

void EventUploader::Enqueue(Json event) {
  {
    std::lock_guard lock(mutex_);
    // Only an event entering an empty queue sets the time, so later arrivals do not postpone the
    // flush.
    if (pending_->queue.empty()) oldestAt_ = SteadyClock::now();
    if (options_.maxQueued == 0) {
      ++counters_.dropped;
      return;
    }
    // A full queue gives up its oldest event to make room for the new one. A batch being sent has
    // already left the queue and does not count towards the limit.
    if (pending_->queue.size() >= options_.maxQueued) {
      pending_->queue.pop_front();
      ++counters_.dropped;
    }
    pending_->queue.push_back(std::move(event));
  }
  changed_.notify_all();
}

void EventUploader::SetContext(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  pending_->context[key] = value;
}

void EventUploader::Flush() {
  {
    std::lock_guard lock(mutex_);
    flushRequested_ = true;
  }
  changed_.notify_all();
}

EventUploader::Counters EventUploader::counters() const {
  std::lock_guard lock(mutex_);
  Counters c = counters_;
  c.queued = pending_->queue.size();
  return c;
}

bool EventUploader::WaitUntilDone(size_t events, double maxSeconds) const {
  std::unique_lock lock(mutex_);
  // The counters are totals since construction. Dropped events are in neither, so waiting for a
  // number that includes them lasts until the time-out.
  return changed_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                           [&] { return counters_.sent + counters_.failedEvents >= events; });
}

bool EventUploader::Due(SteadyClock::time_point now) const {
  if (pending_->queue.empty()) return false;
  if (flushRequested_ || pending_->queue.size() >= std::max<size_t>(1, options_.batchSize)) return true;
  return now - oldestAt_ >= std::chrono::duration<double>(options_.flushSeconds);
}

// Must be called with the lock held, and returns with it held, but the state may have changed in
// between while the request ran.
bool EventUploader::SendOne(std::unique_lock<std::mutex>& lock) {
  size_t count = std::min(pending_->queue.size(), std::max<size_t>(1, options_.batchSize));
  Json body{{"context", pending_->context}, {"events", Json::array()}};
  for (size_t i = 0; i < count; ++i) {
    body["events"].push_back(std::move(pending_->queue.front()));
    pending_->queue.pop_front();
  }
  // What is left waits afresh, so a steady trickle still goes out every flushSeconds.
  oldestAt_ = SteadyClock::now();
  // A flush stands until the queue is empty: 25 events with a batch size of 10 and no new arrivals
  // go out as 10, 10 and 5.
  if (pending_->queue.empty()) flushRequested_ = false;
  HttpPostOptions post;
  post.timeoutSeconds = options_.timeoutSeconds;
  post.cancel = &cancel_;
  if (stopping_) {
    // What is sent at exit fits in what is left of the quit's wait.
    post.timeoutSeconds = std::min(post.timeoutSeconds,
                                   std::chrono::duration<double>(quitDeadline_ - SteadyClock::now()).count());
  }
  lock.unlock();
  HttpResult result = HttpPost::Send(url_, body.dump(-1, ' ', false, Json::error_handler_t::replace),
                                     "application/json", post);
  lock.lock();
  if (result.ok) {
    counters_.sent += count;
    failing_ = false;
  } else {
    // Logged once per run of failures, so an unreachable collector does not flood the log.
    if (!failing_)
      Log::Warning("analytics: the collector at ", url_, " did not take ", count, " events (", result.error,
                   "); they are dropped");
    failing_ = true;
    ++counters_.failedBatches;
    // A failed batch is not retried, since its events were moved out of the queue when the body
    // was built.
    counters_.failedEvents += count;
  }
  changed_.notify_all();
  return result.ok;
}

void EventUploader::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    SteadyClock::time_point now = SteadyClock::now();
    if (Due(now)) {
      SendOne(lock);
      // Checks again without waiting, because events, a flush or the stop may have come during the
      // request, and their notification would have found nobody waiting.
      continue;
    }
    if (pending_->queue.empty()) {
      changed_.wait(lock);
    } else {
      auto deadline = oldestAt_ + std::chrono::duration_cast<SteadyClock::duration>(
                                      std::chrono::duration<double>(options_.flushSeconds));
      // Waking early is harmless, as the loop tests stopping_ and Due again.
      changed_.wait_until(lock, deadline);
    }
  }
  // Last chance for what is queued at exit; an unreachable collector does not hold the exit
  // up for more than one time-out.
  while (!pending_->queue.empty() && SteadyClock::now() < quitDeadline_)
    if (!SendOne(lock)) break;
  // Set under the lock, this ends the destructor's wait as soon as the work is done, not only at
  // the deadline.
  finished_ = true;
  changed_.notify_all();
}
