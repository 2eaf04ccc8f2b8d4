#pragma once
// Every test program fails a test that logs an error it did not declare: an error in a test is a
// wiring fault until the test says it provokes it. Declaring takes one line, before the error:
//
//   ExpectLoggedError("needs the cook template");
//
// The fragment is matched against each logged error's text. A declared error that never comes
// fails the test too, so a declaration cannot outlive the fault it was written for.

#include <string>
#include <vector>

void ExpectLoggedError(std::string fragment);

// What the check would fail the running test with now, then forgotten: for the check's own test.
std::vector<std::string> TakeLoggedErrorFaults();
