// The main of every test program: GoogleTest with the check that fails a test logging an error
// it did not declare (see LoggedErrors.h).

#include <gtest/gtest.h>

#include "platform/Check.h"
#include "platform/HttpClient.h"

void InstallLoggedErrorCheck();
int ErrorsLoggedOutsideTests();

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  InstallLoggedErrorCheck();
  // A failed check fails its test through the error it logs, so one fault does not end the run.
  Check::stopOnFailure = false;
  int failed = RUN_ALL_TESTS();
  HttpClient::Shared().Stop();
  // An error from a suite's set-up or a late worker belongs to no test but is a fault all the same.
  if (ErrorsLoggedOutsideTests() > 0) return 1;
  return failed;
}
