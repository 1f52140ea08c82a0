// random_below and shuffle_order against a clock whose hundredths the test
// chooses.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "kit/built_in_words.h"
#include "clock_fixture.h"
#include "vocab/random_order.h"

namespace wordpal::test {
namespace {

struct DrawCase {
  int hundredths;
  int16_t below_50, below_49, below_48;
};

TEST(RandomBelow, FollowsTheHundredthsThroughOneStepOfTheFormula) {
  // t = h * 25173 + 13849 read as signed 16 bits; the magnitude of its
  // truncating remainder.
  const DrawCase cases[] = {
      {0, 49, 31, 25}, {1, 14, 5, 18}, {5, 42, 18, 2}, {11, 8, 41, 0}, {99, 8, 26, 8},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.hundredths);
    ClockedProgram run;
    run.read_as({{0, c.hundredths}});
    EXPECT_EQ(random_below(run.program, 50), c.below_50);
    EXPECT_EQ(random_below(run.program, 49), c.below_49);
    EXPECT_EQ(random_below(run.program, 48), c.below_48);
    EXPECT_EQ(random_below(run.program, 1), 0);
    EXPECT_EQ(run.host.readings, 4);  // one clock reading per draw
  }
}

TEST(ShuffleOrder, AllDrawsAtHundredthsZeroGiveTheKnownPermutation) {
  ClockedProgram run;
  run.read_as({{0, 0}});
  std::array<int16_t, 52> array;
  array.fill(-7);
  shuffle_order(run.program, array.data(), 50);
  const std::array<int16_t, 50> expected = {49, 31, 25, 33, 3,  38, 37, 4,  36, 40, 11, 6,  21,
                                            15, 34, 32, 16, 30, 42, 39, 27, 23, 26, 47, 28, 48,
                                            1,  7,  19, 18, 17, 45, 13, 29, 22, 9,  8,  12, 2,
                                            0,  46, 43, 10, 24, 14, 44, 20, 35, 41, 5};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), array.begin()));
  EXPECT_EQ(array[50], -7);  // elements from n on are untouched
  EXPECT_EQ(run.host.readings, 50);
}

TEST(ShuffleOrder, SmallCountsAndAMovingClockStillGivePermutations) {
  ClockedProgram run;
  std::array<int16_t, 50> array;
  array.fill(-7);
  shuffle_order(run.program, array.data(), 0);
  EXPECT_EQ(array[0], -7);
  EXPECT_EQ(run.host.readings, 0);
  shuffle_order(run.program, array.data(), 1);
  EXPECT_EQ(array[0], 0);
  EXPECT_EQ(array[1], -7);

  // The plain fake clock moves 1 ms per reading, so these draws see many
  // ticks.
  for (int round = 0; round < 20; ++round) {
    shuffle_order(run.program, array.data(), 50);
    std::array<int16_t, 50> sorted = array;
    std::sort(sorted.begin(), sorted.end());
    std::array<int16_t, 50> identity;
    std::iota(identity.begin(), identity.end(), int16_t{0});
    EXPECT_EQ(sorted, identity);
  }
}

// The work list holds as many entries as there are words: a larger shuffle stops the program
// instead of writing past it.
TEST(ShuffleOrderDeathTest, ACountAboveTheWorkListStopsTheProgram) {
  ClockedProgram run;
  std::vector<int16_t> array(static_cast<std::size_t>(built_in_count() + 1));
  EXPECT_DEATH(shuffle_order(run.program, array.data(), built_in_count() + 1), "shuffle_order");
}

}  // namespace
}  // namespace wordpal::test
