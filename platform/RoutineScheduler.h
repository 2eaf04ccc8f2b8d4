#pragma once
// Owns the running routines of one scene and resumes them once per frame.

#include <cstdint>
#include <vector>

#include "platform/Routine.h"

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine at once up to its first wait; the returned handle is empty when it finished
  // without waiting.
  RoutineHandle Start(Component* owner, Routine routine, double now);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;

  // Called at the start of every frame, before any component runs, so a routine started during
  // a frame first resumes in a later one.
  void BeginFrame(uint64_t frame) { frame_ = frame; }
  // Resumes every routine whose wait is over at scene time `now`.
  void Resume(double now);

  size_t Count() const { return live_; }

  // Takes over the routines of owner from another scheduler (an object kept across a scene
  // change); due times move by timeShift seconds onto this scheduler's clock. Handles stay valid.
  void Adopt(RoutineScheduler& from, const Component* owner, double timeShift);

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint64_t id = 0;
    uint64_t suspendedFrame = 0;  // frame in which the routine last suspended
    bool stopRequested = false;
  };
  // Inlined into Resume: it runs for every resumed routine, and its own frame set-up cost more
  // than its body.
  [[gnu::always_inline]] inline void RunStep(uint32_t slot, double now);
  void Finish(uint32_t slot);
  void Compact();

  std::vector<Entry> entries_;
  // Beside each entry, the scene time from which it may resume, copied from its frame when it
  // suspends (minus infinity for the next frame, infinity once ended): hundreds of routines
  // wait, and a frame looks at every one of them.
  std::vector<double> dueAt_;
  static inline uint64_t nextId_ = 1;  // shared, so a handle means one routine in any scene
  uint64_t frame_ = 0;
  uint32_t running_ = UINT32_MAX;  // slot being resumed, whose frame must not be destroyed yet
  size_t live_ = 0;
};
