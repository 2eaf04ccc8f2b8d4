#pragma once
// Timed routines as C++20 coroutines. A routine is a member coroutine returning Routine that the
// owning component starts with StartCoroutine; it runs at once up to its first wait:
//
//   Routine KitchenController::Work(float seconds) {
//     co_await WaitForSeconds(seconds);
//     ...
//   }
//
// Waits keep time without drift: a wait begins where the previous one was due, not at the frame
// that happened to resume it. A wait always lasts at least until the next frame. Waiting costs no
// heap allocation; the coroutine frame is allocated once when the routine is created.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class RoutineScheduler;

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;       // index of this routine's entry in the scheduler
    double wakeAt = 0;       // scene time at which a timed wait is due
    double logicalTime = 0;  // scene time the routine believes it is; waits begin here
    bool timedWait = false;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine over to a scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await WaitForSeconds(t): resume on the first frame at which t seconds of game time have
// passed since the wait began.
struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = p.logicalTime + (seconds > 0 ? seconds : 0);
    p.timedWait = true;
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().timedWait = false; }
  void await_resume() const noexcept {}
};

// Identifies a started routine; stays safe to use after the routine ended (stopping it then does
// nothing).
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};
