/*
 * Hands one job at a time to a worker thread. Write fills the slot and sets busy; Run moves the
 * job out, makes and stores the text with the mutex released, then posts the outcome and clears
 * busy. The one condition variable wakes the worker for a job or a stop, and waiting callers once
 * busy drops.
 */
#include "platform/PreferenceWriter.h"

#include <utility>

#include "platform/PreferenceStore.h"

PreferenceWriter::PreferenceWriter(std::string path) : path(std::move(path)) {
  worker = std::thread([this] { Run(); });
}

PreferenceWriter::~PreferenceWriter() {
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !busy; });
    stopping = true;
  }
  changed.notify_all();
  worker.join();
}

namespace {
uint64_t writesAccepted = 0;  // touched on the main thread only
}  // namespace

bool PreferenceWriter::Write(std::string newKey, std::function<std::string()> newMakeText) {
  {
    std::lock_guard lock(mutex);
    if (busy) return false;
    busy = true;
    key = std::move(newKey);
    makeText = std::move(newMakeText);
    // An outcome nobody took is dropped here, so a later one cannot be mistaken for it.
    outcome.reset();
  }
  changed.notify_all();
  ++writesAccepted;
  return true;
}

uint64_t PreferenceWriter::WritesAccepted() { return writesAccepted; }

bool PreferenceWriter::Busy() const {
  std::lock_guard lock(mutex);
  return busy;
}

std::optional<PreferenceWriter::Outcome> PreferenceWriter::TakeOutcome() {
  std::lock_guard lock(mutex);
  // Moving from an optional leaves it engaged, so the exchange is what makes an outcome come out
  // only once.
  return std::exchange(outcome, std::nullopt);
}

std::optional<PreferenceWriter::Outcome> PreferenceWriter::Wait() {
  std::unique_lock lock(mutex);
  changed.wait(lock, [this] { return !busy; });
  return std::exchange(outcome, std::nullopt);
}

void PreferenceWriter::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    changed.wait(lock, [this] { return busy || stopping; });
    if (!busy) return;  // stopping with nothing to write
    std::string jobKey = std::move(key);
    std::function<std::string()> job = std::move(makeText);
    makeText = nullptr;
    lock.unlock();
    // An empty function stores an empty text.
    std::string jobText = job ? job() : std::string();
    job = nullptr;  // the snapshot goes before the disk wait
    Outcome result;
    std::string openError;
    // Opened again after a failure: the next write may find the file usable.
    if (!store) store = PreferenceStore::Open(path, &openError);
    if (!store) {
      result.error = openError;
    } else if (store->SetString(jobKey, jobText)) {
      result.ok = true;
    } else {
      result.error = store->LastError();
      store.reset();
    }
    jobText.clear();
    lock.lock();
    // Set under the same lock as busy, so a caller that sees busy false also finds the outcome.
    outcome = std::move(result);
    busy = false;
    changed.notify_all();
  }
}
