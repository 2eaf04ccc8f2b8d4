#include <gtest/gtest.h>

#include "platform/FrameStats.h"

namespace {

using Phase = FrameStats::Phase;

// A hundred frames of 1 to 100 ms: each percentile is the bin that holds that rank, the mean
// is exact, a frame longer than the histogram counts in its last bin but keeps its true maximum.
TEST(FrameStatsTest, PercentilesComeFromTheRankOfTheRecordedTimes) {
  FrameStats stats;
  stats.warmUp = 0;
  for (int ms = 1; ms <= 100; ++ms) {
    stats.Record(Phase::Update, ms * 1e-3);
    stats.Record(Phase::Update, 0);  // phases add up within a frame
    stats.EndFrame(0);
  }
  struct Case {
    double q, expected;
  } cases[] = {{0, 1e-3}, {0.5, 50e-3}, {0.9, 90e-3}, {0.99, 99e-3}, {1, 100e-3}};
  for (const Case& c : cases) EXPECT_NEAR(stats.Percentile(Phase::Update, c.q), c.expected, 10.1e-6) << c.q;
  EXPECT_NEAR(stats.Mean(Phase::Update), 50.5e-3, 1e-9);
  EXPECT_EQ(stats.Percentile(Phase::Draw, 0.5), 0);  // recorded as zero every frame

  stats.Record(Phase::Update, 5.0);
  stats.EndFrame(0);
  EXPECT_DOUBLE_EQ(stats.Percentile(Phase::Update, 1), 5.0);
  EXPECT_DOUBLE_EQ(stats.Last(Phase::Update), 5.0);
}

// Allocations are counted only after the warm-up frames, by frame and in total.
TEST(FrameStatsTest, AllocationsCountOnlyAfterTheWarmUp) {
  FrameStats stats;
  stats.warmUp = 2;
  for (uint64_t a : {7, 7, 0, 3, 0, 1}) stats.EndFrame(a);
  EXPECT_EQ(stats.frames(), 6u);
  EXPECT_EQ(stats.allocatingFrames(), 2u);
  EXPECT_EQ(stats.allocations(), 4u);
}

}  // namespace
