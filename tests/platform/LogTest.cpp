/*
 * Checks the two outlets of the log: a sink that receives each line with its level, and stderr,
 * where the level becomes a bracketed prefix. The sink and the quiet flag are shared by the whole
 * program, so each test puts back what it changed.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/LoggedErrors.h"

namespace {

TEST(LogTest, SinkReceivesStreamedLinesWithLevels) {
  ExpectLoggedError("key 'x' missing: 1.5");
  std::vector<std::pair<LogLevel, std::string>> lines;
  Log::SetQuiet(true);
  Log::SetSink([&](LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
  Log::Info("loaded ", 3, " floors");
  Log::Warning(std::string("slow frame"));
  Log::Error("key '", "x", "' missing: ", 1.5);
  // An empty function removes the sink, so the next line must not reach the vector; the count of 3
  // below shows it did not.
  Log::SetSink({});
  Log::Info("not captured");
  Log::SetQuiet(false);

  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::make_pair(LogLevel::Info, std::string("loaded 3 floors")));
  EXPECT_EQ(lines[1], std::make_pair(LogLevel::Warning, std::string("slow frame")));
  EXPECT_EQ(lines[2], std::make_pair(LogLevel::Error, std::string("key 'x' missing: 1.5")));
}

TEST(LogTest, StderrLinesCarryTheLevel) {
  ExpectLoggedError("hidden");
  ::testing::internal::CaptureStderr();
  Log::Warning("disk ", "full");
  std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "[warning] disk full\n");

  Log::SetQuiet(true);
  ::testing::internal::CaptureStderr();
  Log::Error("hidden");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  Log::SetQuiet(false);
}

}  // namespace
