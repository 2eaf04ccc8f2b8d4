/*
 * Checks that the random source repeats itself for a given seed, yields fixed known values and
 * stays inside its ranges. The generator is one state shared by all static calls, so tests that
 * depend on certain draws seed it first, and the order of draws matters.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Mixes integer, unit and float draws, so that a difference in any of the three kinds shows in the
// comparison.
std::vector<double> Draws(uint64_t seed) {
  Random::Seed(seed);
  std::vector<double> values;
  for (int i = 0; i < 50; ++i) {
    values.push_back(Random::Range(0, 1000));
    values.push_back(Random::Value());
    values.push_back(Random::Range(-2.5f, 7.5f));
  }
  return values;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
}

TEST(RandomTest, SequenceIsFixedAcrossBuilds) {
  // mt19937_64 with seed 5489 has a standard-defined 10000th output; our draws derive from it.
  Random::Seed(5489);
  uint64_t last = 0;
  for (int i = 0; i < 10000; ++i) last = Random::NextBits();
  EXPECT_EQ(last, 9981545732273789042ULL);

  // Pinned draws: a change here would change every seeded scripted run.
  Random::Seed(42);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 1000));
  EXPECT_EQ(ints, (std::vector<int>{406, 824, 450, 662, 381, 428, 536, 144}));
  // These two follow the eight integers above in the same sequence, so adding or removing a draw
  // before them changes both.
  EXPECT_FLOAT_EQ(Random::Value(), 0.273874074f);
  EXPECT_FLOAT_EQ(Random::Value(), 0.390270859f);
}

TEST(RandomTest, IntegerRangeIsRespectedAndCovered) {
  Random::Seed(7);
  struct Case { int min, max; } cases[] = {{1, 4}, {0, 4}, {-3, 2}, {5, 6}};
  for (auto [min, max] : cases) {
    // max is exclusive, so -3 to 2 needs 5 slots, and a draw of -3 counts in slot 0.
    std::vector<int> seen(max - min, 0);
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(min, max);
      ASSERT_GE(v, min);
      ASSERT_LT(v, max);
      ++seen[v - min];
    }
    for (int count : seen) EXPECT_GT(count, 0) << min << ".." << max;
  }
}

TEST(RandomTest, EmptyIntegerRangeGivesMin) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, FullIntegerRangeDoesNotOverflow) {
  Random::Seed(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // This range is 4294967295 wide, which does not fit an int.
    int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangesStayInsideBounds) {
  Random::Seed(11);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    float r = Random::Range(-25.0f, 24.0f);
    ASSERT_GE(r, -25.0f);
    ASSERT_LE(r, 24.0f);
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);  // uniform, not piled at one end
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
