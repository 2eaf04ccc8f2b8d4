#include "platform/CurlLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The network library is found when the first transfer needs it; a machine without it gets a
// reason that says what to install, and a library missing a function is refused whole.
TEST(SharedLibraryTest, LoadsTheSystemsLibraryOrSaysWhatIsMissing) {
  struct Case {
    const char* file;
    bool loads;
    const char* says;
  };
  for (const Case& c : {Case{CurlLibrary::kFile, true, ""},
                        Case{"libcurl-not-here.so.4", false, "libcurl-not-here.so.4 cannot be loaded"},
                        Case{"libm.so.6", false, "the library has no curl_global_init"}}) {
    SCOPED_TRACE(c.file);
    CurlLibrary library;
    std::string problem;
    EXPECT_EQ(CurlLibrary::Load(c.file, library, problem), c.loads);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_EQ(library.easy_setopt != nullptr, c.loads) << "nothing is half loaded";
  }
  ASSERT_NE(CurlLibrary::Get(), nullptr) << CurlLibrary::Problem();
  EXPECT_STREQ(CurlLibrary::Get()->easy_strerror(CURLE_OK), "No error");
}

}  // namespace
