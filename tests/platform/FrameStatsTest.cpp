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
    stats.EndFrame({});
  }
  struct Case {
    double q, expected;
  } cases[] = {{0, 1e-3}, {0.5, 50e-3}, {0.9, 90e-3}, {0.99, 99e-3}, {1, 100e-3}};
  for (const Case& c : cases) EXPECT_NEAR(stats.Percentile(Phase::Update, c.q), c.expected, 10.1e-6) << c.q;
  EXPECT_NEAR(stats.Mean(Phase::Update), 50.5e-3, 1e-9);
  EXPECT_EQ(stats.Percentile(Phase::Draw, 0.5), 0);  // recorded as zero every frame

  stats.Record(Phase::Update, 5.0);
  stats.EndFrame({});
  EXPECT_DOUBLE_EQ(stats.Percentile(Phase::Update, 1), 5.0);
  EXPECT_DOUBLE_EQ(stats.Last(Phase::Update), 5.0);
}

// Allocations are counted only after the warm-up frames; a steady frame is one on the frame
// thread that did not write the save, and only those are expected to allocate nothing.
TEST(FrameStatsTest, AllocationsCountAfterTheWarmUpAndSteadyFramesApart) {
  FrameStats stats;
  stats.warmUp = 2;
  for (FrameStats::Allocations a : {FrameStats::Allocations{7, 0, false}, {7, 5, true},  // warm-up
                                    {0, 0, false}, {3, 0, false}, {0, 9, false},         // worker only
                                    {40, 2, true}, {1, 0, false}})
    stats.EndFrame(a);
  EXPECT_EQ(stats.frames(), 7u);
  EXPECT_EQ(stats.allocatingFrames(), 4u);
  EXPECT_EQ(stats.allocations(), 55u);
  EXPECT_EQ(stats.steadyAllocatingFrames(), 2u);
  EXPECT_EQ(stats.steadyAllocations(), 4u);
  EXPECT_NE(stats.Report().find("in frames that wrote the save: 40 in 1 frames"), std::string::npos) << stats.Report();
  EXPECT_NE(stats.Report().find("on other threads (the save's worker, sound): 11"), std::string::npos);
}

// Warm-up is the first frames of each scene on screen: a scene shown later (the game after the
// loading screen) gets its own, and every frame after one counts.
TEST(FrameStatsTest, EveryShownSceneHasAWarmUpOfItsOwn) {
  FrameStats stats;
  stats.warmUp = 2;
  const FrameStats::Allocations allocating{1, 0, false};
  stats.SceneShown();
  for (int i = 0; i < 4; ++i) stats.EndFrame(allocating);  // two warm-up frames, two counted
  stats.SceneShown();
  for (int i = 0; i < 3; ++i) stats.EndFrame(allocating);  // two warm-up frames, one counted
  EXPECT_EQ(stats.frames(), 7u);
  EXPECT_EQ(stats.countedFrames(), 3u);
  EXPECT_EQ(stats.steadyAllocatingFrames(), 3u);
  EXPECT_NE(stats.Report().find("after warm-up (2 frames of each scene; 3 frames counted): 3 in 3 frames"),
            std::string::npos)
      << stats.Report();
}

}  // namespace
