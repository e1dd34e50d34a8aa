/*
 * Pins the generator to fixed numbers and checks the limits of the values derived from it. All
 * seeds are constants, so a test gives the same result on each run, even where it counts what
 * thousands of draws have reached. The tests of Random reseed the shared generator themselves
 * before they compare, since its state carries over from one test to the next.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Golden values from an independent implementation of splitmix64 + xoshiro256**: a change here
// changes every seeded run (quiz order, scripted tests) on every build.
TEST(RngTest, FixedSeedsGiveTheReferenceSequence) {
  struct Case {
    std::uint64_t seed;
    std::vector<std::uint64_t> expected;
  };
  const Case cases[] = {
      {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull,
           0x6aa594f1262d2d2cull}},
      {42, {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull,
            0xecb8ad4703b360a1ull}},
  };
  for (const Case& c : cases) {
    Rng rng(c.seed);
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(rng.Next(), c.expected[i]) << "seed " << c.seed << " draw " << i;
  }
}

TEST(RngTest, UniformIntFixedSeedSequence) {
  Rng rng(12345);
  const int ns[] = {10, 10, 10, 10, 6, 6, 6, 6, 1000, INT_MAX};
  const int expected[] = {3, 8, 6, 5, 4, 4, 1, 4, 214, 521827814};
  // One generator serves the whole list, so a call that used up one draw more or less would shift
  // all results after it.
  for (std::size_t i = 0; i < std::size(ns); ++i) EXPECT_EQ(rng.UniformInt(ns[i]), expected[i]);
}

TEST(RngTest, UniformIntStaysInRangeAndReachesEveryValue) {
  for (int n : {1, 2, 3, 7, 100}) {
    Rng rng(static_cast<std::uint64_t>(n));
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = rng.UniformInt(n);
      ASSERT_GE(v, 0) << "n=" << n;
      ASSERT_LT(v, n) << "n=" << n;
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), n) << "n=" << n;
  }
  Rng big(9);
  for (int i = 0; i < 1000; ++i) {
    int v = big.UniformInt(INT_MAX);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(RngTest, UniformIntOfNoValuesIsZero) {
  Rng rng(1);
  // The guard must come before the cast to unsigned, which would turn a negative n into a huge
  // range and 0 into a division by zero.
  for (int n : {0, -1, -100, INT_MIN}) EXPECT_EQ(rng.UniformInt(n), 0) << "n=" << n;
}

TEST(RngTest, UniformFloatFixedSeedSequence) {
  // The top 24 bits of seed 7's draws are 11753722, 4676669, 14086611.
  Rng rng(7);
  EXPECT_FLOAT_EQ(rng.UniformFloat(0, 1), 11753722.0f / 16777215.0f);
  // With a range as wide as the number of steps, the result is the step itself.
  EXPECT_FLOAT_EQ(rng.UniformFloat(0, 16777215), 4676669.0f);
  EXPECT_FLOAT_EQ(rng.UniformFloat(10, 20), 10.0f + 10.0f * (14086611.0f / 16777215.0f));
}

TEST(RngTest, UniformFloatReachesBothEndsExactly) {
  // Seeds whose first draw is the lowest and the highest 24-bit step.
  struct Case {
    std::uint64_t seed;
    float lo, hi, expected;
  };
  // In the row from -1e30f to 1e-30f, computing lo + (hi - lo) would give 0, as the tiny end is
  // lost in the subtraction; only returning hi directly passes. The last row shows that the top
  // step means hi even when hi is the smaller end.
  const Case cases[] = {
      {15115159, 2.0f, 5.0f, 2.0f},   {8280086, 2.0f, 5.0f, 5.0f},
      {8280086, 0.1f, 0.7f, 0.7f},    {15115159, 0.1f, 0.7f, 0.1f},
      {8280086, -1e30f, 1e-30f, 1e-30f}, {8280086, 5.0f, 2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    Rng rng(c.seed);
    EXPECT_EQ(rng.UniformFloat(c.lo, c.hi), c.expected) << c.seed << " [" << c.lo << ", " << c.hi << "]";
  }
}

TEST(RngTest, UniformFloatStaysBetweenItsEndsInEitherOrder) {
  struct Case {
    float lo, hi;
  };
  const Case cases[] = {{0, 1}, {-3, 3}, {0.1f, 0.7f}, {5, -5}, {1e-30f, 1e30f}, {2.5f, 2.5f}};
  for (const Case& c : cases) {
    Rng rng(3);
    const float low = std::min(c.lo, c.hi), high = std::max(c.lo, c.hi);
    // Equal ends have no value between them, so there is nothing to wait for.
    bool sawMiddle = c.lo == c.hi;
    for (int i = 0; i < 5000; ++i) {
      float v = rng.UniformFloat(c.lo, c.hi);
      ASSERT_GE(v, low) << c.lo << " " << c.hi;
      ASSERT_LE(v, high) << c.lo << " " << c.hi;
      if (v != low && v != high) sawMiddle = true;
    }
    EXPECT_TRUE(sawMiddle);
  }
}

TEST(RandomTest, SeedingTheGlobalGeneratorRepeatsItsSequence) {
  Random::Seed(99);
  std::vector<int> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::UniformInt(1000));
  Random::Seed(99);
  // A separate Rng with the same seed must agree, which shows that the global functions add no
  // draws of their own.
  Rng reference(99);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Random::UniformInt(1000), first[static_cast<std::size_t>(i)]);
    EXPECT_EQ(reference.UniformInt(1000), first[static_cast<std::size_t>(i)]);
  }
}

TEST(RandomTest, MadeGeneratorsFollowTheSeedButDifferFromEachOther) {
  Random::Seed(5);
  Rng a = Random::Make();
  Rng b = Random::Make();
  // The first generator made after seeding repeats `a`; `b` was seeded from the second draw.
  Random::Seed(5);
  Rng again = Random::Make();
  std::uint64_t fromA = a.Next();
  EXPECT_NE(fromA, b.Next());
  EXPECT_EQ(fromA, again.Next());
}

}  // namespace
}  // namespace engine
