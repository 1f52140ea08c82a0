// The arrangement that keeps look-alike words apart, and the clock-driven
// mixing of a question's four options.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "kit/built_in_words.h"
#include "clock_fixture.h"
#include "vocab/option_mixing.h"

namespace wordpal::test {
namespace {

std::vector<int16_t> at(const ProgramState& s, std::initializer_list<int> positions) {
  std::vector<int16_t> out;
  for (int p : positions) out.push_back(s.word_order[p]);
  return out;
}

using V = std::vector<int16_t>;

TEST(ArrangeOptions, WorkedExamplesInOneRunFromTheStartingOrder) {
  ClockedProgram run;
  run.order_identity();
  ProgramState& s = run.state;

  arrange_options(run.program, 4);  // positions 3..6: no group member
  EXPECT_EQ(at(s, {3, 4, 5, 6}), (V{3, 4, 5, 6}));
  EXPECT_EQ(s.arrange_cursor, 7);

  arrange_options(run.program, 8);  // 7 and 8 are both group A
  EXPECT_EQ(at(s, {7, 8, 9, 10, 11}), (V{7, 11, 9, 10, 8}));
  EXPECT_EQ(s.arrange_cursor, 12);

  // 14 goes out and brings in 15, also group B, which the next sweep moves.
  arrange_options(run.program, 12);
  EXPECT_EQ(at(s, {11, 12, 13, 14}), (V{8, 12, 13, 16}));
  EXPECT_EQ(at(s, {14, 15, 16}), (V{16, 14, 15}));
  EXPECT_EQ(s.arrange_cursor, 17);
}

TEST(ArrangeOptions, SecondSweepMovesNothingAndAGroupMemberAtOffsetZeroStays) {
  ClockedProgram run;
  run.order_identity();
  arrange_options(run.program, 8);
  const auto after = run.state.word_order;
  arrange_options(run.program, 8);  // the same question put up again
  EXPECT_EQ(run.state.word_order, after);
  EXPECT_EQ(run.state.word_order[7], 7);
}

TEST(ArrangeOptions, WindowAtTheEndWrapsAndItsCursorStartsAtPositionOne) {
  ClockedProgram run;
  run.order_identity();
  ProgramState& s = run.state;
  // Put group B members at 47, 48 and 0.
  swap_order(run.program, 47, 11);
  swap_order(run.program, 48, 12);
  swap_order(run.program, 0, 14);
  arrange_options(run.program, 48);  // examines 47, 48, 49, 0
  EXPECT_EQ(s.word_order[47], 11);
  EXPECT_EQ(s.word_order[1], 12);  // the first exchange went to position 1
  EXPECT_EQ(s.word_order[2], 14);  // the second to position 2
  EXPECT_EQ(at(s, {48, 0}), (V{1, 2}));
  EXPECT_EQ(s.arrange_cursor, 3);
}

TEST(ArrangeOptions, MemberBroughtInFromPastTheWindow) {
  ClockedProgram run;
  run.order_identity();
  ProgramState& s = run.state;
  swap_order(run.program, 7, 19);
  swap_order(run.program, 8, 21);
  arrange_options(run.program, 20);  // window 7, 20, 8, 22
  EXPECT_EQ(at(s, {19, 20, 21, 22}), (V{7, 20, 23, 22}));
  EXPECT_EQ(s.word_order[23], 8);
  EXPECT_EQ(s.arrange_cursor, 24);
}

TEST(SeparateGroup, ReportsWhetherItMovedAnything) {
  ClockedProgram run;
  run.order_identity();
  run.state.arrange_cursor = 11;
  const std::vector<int16_t>& group_a = run.state.vocabulary.look_alike[0];  // egg, spider
  const std::vector<int16_t>& group_b = run.state.vocabulary.look_alike[1];  // plane .. ice
  EXPECT_EQ(separate_group(run.program, 6, group_b), 1);                     // 6..9: none of B
  EXPECT_EQ(separate_group(run.program, 6, group_a), 0);                     // 7 and 8: moves 8
  EXPECT_EQ(run.state.arrange_cursor, 12);
  EXPECT_EQ(separate_group(run.program, 6, group_a), 1);
}

struct Rotation {
  int hundredths;  // with minutes 0: r = (minutes + hundredths + 2) mod 4
  V window;        // positions 10..13 after one pass
};

TEST(MixOrder, OnePassRotatesTheWindowByTheClock) {
  const Rotation cases[] = {
      {2, {10, 11, 12, 13}},  // r = 0
      {3, {10, 12, 13, 11}},  // r = 1: A, C, D, B
      {0, {10, 11, 12, 13}},  // r = 2
      {1, {11, 12, 10, 13}},  // r = 3: B, C, A, D
  };
  for (const Rotation& c : cases) {
    SCOPED_TRACE(c.hundredths);
    ClockedProgram run;
    run.order_identity();
    run.read_as({{0, c.hundredths}});
    mix_order(run.program, 50, 4, 11, 1);
    EXPECT_EQ(at(run.state, {10, 11, 12, 13}), c.window);
    // Nothing outside the window moved.
    for (int i = 0; i < 50; ++i) {
      if (i < 10 || i > 13) {
        EXPECT_EQ(run.state.word_order[i], i);
      }
    }
  }
}

TEST(MixOrder, WindowAtPositionFiftyWrapsToTheStart) {
  ClockedProgram run;
  run.order_identity();
  run.read_as({{0, 1}});                 // r = 3
  mix_order(run.program, 50, 4, 50, 1);  // offsets 0..3 at positions 49, 0, 1, 2
  // What stood at 49, 0, 1 now stands at 1, 49, 0.
  EXPECT_EQ(at(run.state, {1, 49, 0, 2}), (V{49, 0, 1, 2}));
  for (int i = 3; i < 49; ++i) EXPECT_EQ(run.state.word_order[i], i);
}

TEST(MixOrder, ThreeHundredPassesOnAStillClockLeaveTheOrderAsItWas) {
  ClockedProgram run;
  run.order_identity();
  run.read_as({{12, 41}});
  mix_order(run.program, 50, 4, 27, 300);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(run.state.word_order[i], i);
  EXPECT_EQ(run.host.readings, 300);
}

TEST(MixOrder, ClockAtMinuteZeroHundredthsZeroIsReadAgainUntilItMoves) {
  ClockedProgram run;
  run.order_identity();
  // First pass: one reading (r = 2, a = 1, leaving last = 1). Second pass:
  // minutes + hundredths + 1 = 1 = last, so it reads until the clock moves.
  run.read_as({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 5, 0}});
  mix_order(run.program, 50, 4, 11, 2);
  EXPECT_EQ(run.host.readings, 5);
  // Pass 1 left the window; pass 2 read hundredths 5 (r = 3).
  EXPECT_EQ(at(run.state, {10, 11, 12, 13}), (V{11, 12, 10, 13}));
}

// Sizes that would reach past word_order stop the program at once.
TEST(OptionMixingDeathTest, SizesPastWordOrderStopTheProgram) {
  ClockedProgram run;
  run.order_identity();
  EXPECT_DEATH(arrange_options(run.program, 0), "arrange_options");
  EXPECT_DEATH(arrange_options(run.program, built_in_count() + 1), "arrange_options");
  EXPECT_DEATH(mix_order(run.program, built_in_count() + 1, 4, 11, 1), "mix_order");
  EXPECT_DEATH(mix_order(run.program, 50, 0, 11, 1), "mix_order");
  EXPECT_DEATH(mix_order(run.program, 50, 4, 51, 1), "mix_order");
  EXPECT_DEATH(mix_order(run.program, 3, 4, 1, 1), "mix_order");  // a block longer than n
}

}  // namespace
}  // namespace wordpal::test
