#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/Component.h"

void Routine::promise_type::unhandled_exception() noexcept {
  // Nothing may throw across the frame loop; a routine that does is a programming error.
  std::fputs("routine: unhandled exception; stopping the game\n", stderr);
  std::terminate();
}

// Scene time accumulates a float step per frame, so due times compare with a tolerance far below
// any frame length.
static constexpr double kTimeEpsilon = 1e-7;
static constexpr double kNextFrame = -std::numeric_limits<double>::infinity();
static constexpr double kNever = std::numeric_limits<double>::infinity();

static double DueAt(const Routine::promise_type& p) { return p.timedWait ? p.wakeAt : kNextFrame; }

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, double now) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto slot = static_cast<uint32_t>(entries_.size());
  auto& p = h.promise();
  p.scheduler = this;
  p.slot = slot;
  p.logicalTime = now;
  entries_.push_back(Entry{h, owner, nextId_++, frame_, false});
  dueAt_.push_back(kNever);
  ++live_;
  if (owner) ++owner->routineCount_;
  uint64_t id = entries_[slot].id;
  RunStep(slot, now);
  return entries_[slot].handle ? RoutineHandle{id} : RoutineHandle{};
}

inline void RoutineScheduler::RunStep(uint32_t slot, double) {
  uint32_t outer = running_;
  running_ = slot;
  Routine::Handle h = entries_[slot].handle;
  h.resume();
  running_ = outer;
  // entries_ may have grown during the step; index again.
  Entry& e = entries_[slot];
  e.suspendedFrame = frame_;
  if (h.done() || e.stopRequested) {
    e.stopRequested = false;
    Finish(slot);
    return;
  }
  dueAt_[slot] = DueAt(h.promise());
}

void RoutineScheduler::Finish(uint32_t slot) {
  Entry& e = entries_[slot];
  if (!e.handle) return;
  if (slot == running_) {
    e.stopRequested = true;  // destroyed when its step returns
    return;
  }
  e.handle.destroy();
  e.handle = {};
  dueAt_[slot] = kNever;
  if (e.owner) --e.owner->routineCount_;
  e.owner = nullptr;
  --live_;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (uint32_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].id == handle.id && entries_[i].handle) return Finish(i);
}

void RoutineScheduler::StopAll(const Component* owner) {
  // Asked for every component of every object hidden; most have never started a routine.
  if (owner && owner->routineCount_ == 0) return;
  for (uint32_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].owner == owner && entries_[i].handle) Finish(i);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (const auto& e : entries_)
    if (e.id == handle.id) return e.handle && !e.stopRequested;
  return false;
}

void RoutineScheduler::Adopt(RoutineScheduler& from, const Component* owner, double timeShift) {
  for (size_t i = 0; i < from.entries_.size(); ++i) {
    Entry& e = from.entries_[i];
    if (!e.handle || e.owner != owner || e.stopRequested) continue;
    auto& p = e.handle.promise();
    p.scheduler = this;
    p.slot = static_cast<uint32_t>(entries_.size());
    p.wakeAt += timeShift;
    p.logicalTime += timeShift;
    // Frame 0: due from the first frame. The owner's count of routines goes with it unchanged.
    entries_.push_back(Entry{e.handle, e.owner, e.id, 0, false});
    dueAt_.push_back(DueAt(p));
    ++live_;
    e.handle = {};
    e.owner = nullptr;
    from.dueAt_[i] = kNever;
    --from.live_;
  }
}

void RoutineScheduler::Resume(double now) {
  const uint64_t frame = frame_;
  const size_t count = entries_.size();
  const double horizon = now + kTimeEpsilon;
  for (uint32_t i = 0; i < count; ++i) {
    const double due = dueAt_[i];  // read again each turn: a step may end later routines
    if (horizon < due) continue;  // the common case: still waiting
    Entry& e = entries_[i];
    if (!e.handle || e.stopRequested || e.suspendedFrame >= frame) continue;
    e.handle.promise().logicalTime = due == kNextFrame ? now : due;
    RunStep(i, now);
  }
  // Keep the table short once many routines have ended; slots are renumbered.
  if (entries_.size() > 64 && live_ * 2 < entries_.size()) Compact();
}

void RoutineScheduler::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].handle) continue;
    entries_[out] = entries_[i];
    dueAt_[out] = dueAt_[i];
    entries_[out].handle.promise().slot = static_cast<uint32_t>(out);
    ++out;
  }
  entries_.resize(out);
  dueAt_.resize(out);
}
