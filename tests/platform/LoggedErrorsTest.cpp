#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Check.h"
#include "platform/Log.h"
#include "tests/support/LoggedErrors.h"

namespace {

// The check every test program runs: an undeclared error is a fault, a declared one is not, and
// a declaration whose error never came is a fault too. Warnings never count.
TEST(LoggedErrorsTest, OnlyDeclaredErrorsPassAndEveryDeclarationMustBeMet) {
  Log::SetQuiet(true);
  ExpectLoggedError("needs the cook template");
  ExpectLoggedError("never logged");
  Log::Error("KitchenController::SetTransporter needs the cook template, its group and the deposit spot");
  Log::Warning("a warning is not a fault");
  Log::Error("a wiring fault nobody declared");
  Log::SetQuiet(false);
  EXPECT_EQ(TakeLoggedErrorFaults(),
            (std::vector<std::string>{
                "the test logged an error it did not declare: \"a wiring fault nobody declared\"\n"
                "  (fix the wiring, or declare it with ExpectLoggedError(\"...\"))",
                "ExpectLoggedError(\"never logged\") was declared but no such error was logged"}));
}

bool Guarded(const int* value) {
  REQUIRE_OR_RETURN_VALUE(value, false, "Guarded needs a value");
  return *value > 0;
}

// In a test program a failed check logs and returns safely (a debug game stops instead).
TEST(LoggedErrorsTest, AFailedCheckLogsWhereAndReturnsTheFallback) {
  Log::SetQuiet(true);
  ExpectLoggedError("Guarded needs a value [");
  EXPECT_FALSE(Guarded(nullptr));
  int one = 1;
  EXPECT_TRUE(Guarded(&one));
  Log::SetQuiet(false);
}

}  // namespace
