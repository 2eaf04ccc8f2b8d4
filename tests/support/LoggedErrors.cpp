/*
 * Checks the errors logged during a test against those the test declared, and fails the test on a
 * mismatch. The log observer and the test listener meet in one mutex-guarded record: the observer
 * sorts each error by whether a test is running and whether a declared fragment occurs in it. The
 * listener resets the lists at test start and turns what is left over into failures at test end.
 */
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/Log.h"

namespace {

struct Expectation {
  std::string fragment;
  bool seen = false;
};

// Shared with the log, which may be written from worker threads.
struct Record {
  std::mutex mutex;
  bool inTest = false;
  std::vector<Expectation> expected;
  std::vector<std::string> unexpected;
  std::vector<std::string> outsideTests;
};

Record& Current() {
  static Record record;
  return record;
}

void Observe(LogLevel level, const std::string& text) {
  if (level != LogLevel::Error) return;
  Record& r = Current();
  std::lock_guard lock(r.mutex);
  if (!r.inTest) {
    r.outsideTests.push_back(text);
    return;
  }
  bool declared = false;
  // No early exit: one error marks every fragment it contains, so a text with "cook template"
  // satisfies both "cook" and "template". Repeated errors may match the same declaration.
  for (Expectation& e : r.expected) {
    if (text.find(e.fragment) == std::string::npos) continue;
    e.seen = true;
    declared = true;
  }
  if (!declared) r.unexpected.push_back(text);
}

class LoggedErrorCheck : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    Record& r = Current();
    std::lock_guard lock(r.mutex);
    r.inTest = true;
    // A declaration made before this event is dropped; one made in SetUp or the test body counts.
    r.expected.clear();
    r.unexpected.clear();
  }

  void OnTestEnd(const testing::TestInfo&) override {
    // Reported here, outside the lock: a failure is itself passed to the listeners.
    for (const std::string& fault : TakeLoggedErrorFaults()) ADD_FAILURE() << fault;
    Record& r = Current();
    std::lock_guard lock(r.mutex);
    r.inTest = false;
  }
};

}  // namespace

std::vector<std::string> TakeLoggedErrorFaults() {
  Record& r = Current();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> faults;
  for (const std::string& text : r.unexpected)
    faults.push_back("the test logged an error it did not declare: \"" + text +
                     "\"\n  (fix the wiring, or declare it with ExpectLoggedError(\"...\"))");
  for (const Expectation& e : r.expected)
    if (!e.seen) faults.push_back("ExpectLoggedError(\"" + e.fragment + "\") was declared but no such error was logged");
  // Emptying both lists keeps a fault from being reported twice: a test that takes its own faults
  // leaves none of them for OnTestEnd.
  r.unexpected.clear();
  r.expected.clear();
  return faults;
}

void ExpectLoggedError(std::string fragment) {
  Record& r = Current();
  std::lock_guard lock(r.mutex);
  r.expected.push_back({std::move(fragment)});
}

// Runs before the result printer, so a test failed here is printed as failed.
void InstallLoggedErrorCheck() {
  Log::SetObserver(Observe);
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  // Release passes ownership to the caller, and gives null when there is no default printer.
  testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
  listeners.Append(new LoggedErrorCheck);  // the listener list owns it
  if (printer) listeners.Append(printer);
}

// The list is kept, so a second call prints and counts the same errors again.
int ErrorsLoggedOutsideTests() {
  Record& r = Current();
  std::lock_guard lock(r.mutex);
  for (const std::string& text : r.outsideTests)
    std::fprintf(stderr, "error logged outside any test: \"%s\"\n", text.c_str());
  return static_cast<int>(r.outsideTests.size());
}
