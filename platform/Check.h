#pragma once
// The one check for preconditions of the engine and the game: a scene reference that was never
// set, an operation called before its object was initialised. A failed check is a wiring fault.
// A debug build stops at it (abort), where the fault is made; a release build logs it as an
// error and the caller returns safely. Test programs turn stopping off and fail the test that
// logged the error instead, unless the test declared it (tests/support/LoggedErrors.h).
//
//   REQUIRE_OR_RETURN(kitchenTemplate, "GameManager has no kitchenTemplate; no floor is built");
//   REQUIRE_OR_RETURN_VALUE(kitchen, nullptr, "the kitchen template carries no KitchenController");

#include "platform/Log.h"

class Check {
 public:
  // True in a debug build; test programs set it false.
  static bool stopOnFailure;

  template <typename... Args>
  static void Fail(const char* file, int line, const Args&... message) {
    Log::Error(message..., " [", file, ":", line, "]");
    if (stopOnFailure) Stop();
  }

 private:
  [[noreturn]] static void Stop();
};

#define REQUIRE_OR_RETURN(condition, ...)            \
  do {                                               \
    if (!(condition)) [[unlikely]] {                 \
      ::Check::Fail(__FILE__, __LINE__, __VA_ARGS__); \
      return;                                        \
    }                                                \
  } while (0)

#define REQUIRE_OR_RETURN_VALUE(condition, value, ...) \
  do {                                                 \
    if (!(condition)) [[unlikely]] {                   \
      ::Check::Fail(__FILE__, __LINE__, __VA_ARGS__);  \
      return value;                                    \
    }                                                  \
  } while (0)
