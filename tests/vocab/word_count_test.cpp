// The arithmetic that depends on how many words a pack has, at the fewest
// (4), five, the built-in fifty and the most (500): where the quiz and
// activity 1 go next and wrap, and that the shuffle and the option mixing
// keep word_order a permutation of exactly that many words.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "activities/positions.h"
#include "clock_fixture.h"
#include "vocab/option_mixing.h"
#include "vocab/random_order.h"

namespace wordpal::test {
namespace {

// A vocabulary of `count` words, named by number, with no look-alikes.
Vocabulary numbered_words(int16_t count) {
  Vocabulary v = built_in_words();
  v.words.resize(static_cast<std::size_t>(count), v.words.front());
  for (int16_t w = 0; w < count; ++w) v.words[w].picture = numbered_picture_name(w);
  v.look_alike.clear();
  return v;
}

TEST(WordCount, QuizAndActivityOnePositionsWrapAtTheCount) {
  const struct {
    int16_t count;
    std::vector<int16_t> quiz;  // from 0, by 4
    std::vector<int16_t> show;  // from 0, by 1
  } cases[] = {
      {4, {4, 1, 2, 3, 4, 1}, {1, 2, 3, 0, 1}},
      {5, {4, 4, 4}, {1, 2, 3, 4, 0, 1}},
      {50, {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 3, 7}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    int16_t position = 0;
    for (const int16_t expected : c.quiz) {
      position = next_quiz_position(position, 4, c.count);
      EXPECT_EQ(position, expected);
    }
    position = 0;
    for (const int16_t expected : c.show) {
      position = next_show_position(position, 1, c.count);
      EXPECT_EQ(position, expected);
    }
  }
  // At the count itself the quiz stays; one above, it wraps past 1.
  EXPECT_EQ(next_quiz_position(496, 4, 500), 500);
  EXPECT_EQ(next_quiz_position(500, 4, 500), 5);
  EXPECT_EQ(next_quiz_position(46, 4, 50), 50);
  EXPECT_EQ(next_quiz_position(50, 4, 50), 5);
  EXPECT_EQ(next_quiz_position(47, 4, 50), 2);
  EXPECT_EQ(next_show_position(499, 1, 500), 0);
  EXPECT_EQ(next_show_position(49, 1, 50), 0);
}

TEST(WordCount, ShuffleAndMixingKeepAPermutationOfTheCount) {
  for (const int16_t count : {4, 5, 50, 500}) {
    SCOPED_TRACE(count);
    ClockedProgram run;
    run.state.vocabulary = numbered_words(count);
    run.read_as({{1, 7}, {2, 33}, {3, 91}, {4, 12}});
    std::vector<int16_t> order(static_cast<std::size_t>(count));
    shuffle_order(run.program, order.data(), count);
    std::vector<int16_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int16_t> identity(static_cast<std::size_t>(count));
    std::iota(identity.begin(), identity.end(), int16_t{0});
    EXPECT_EQ(sorted, identity);

    std::copy(order.begin(), order.end(), run.state.word_order.begin());
    // The last window wraps round the end of the words in use.
    for (const int16_t position : {int16_t{1}, count}) {
      const int16_t target = run.state.word_order[position - 1];
      arrange_options(run.program, position);
      mix_order(run.program, count, 4, position, 20);
      std::vector<int16_t> now(run.state.word_order.begin(), run.state.word_order.begin() + count);
      std::vector<int16_t> window;
      for (int16_t i = 0; i < 4; ++i) window.push_back(now[(position - 1 + i) % count]);
      EXPECT_NE(std::find(window.begin(), window.end(), target), window.end()) << position;
      std::sort(now.begin(), now.end());
      EXPECT_EQ(now, identity) << position;
      EXPECT_TRUE(std::all_of(run.state.word_order.begin() + count, run.state.word_order.end(),
                              [](int16_t w) { return w == 0; }))
          << "nothing past the words in use is touched";
    }
  }
}

TEST(WordCountDeathTest, PastTheCountInUseStopsTheProgram) {
  ClockedProgram run;
  run.state.vocabulary = numbered_words(5);
  std::vector<int16_t> array(6);
  EXPECT_DEATH(shuffle_order(run.program, array.data(), 6), "shuffle_order");
  EXPECT_DEATH(arrange_options(run.program, 6), "arrange_options");
  EXPECT_DEATH(mix_order(run.program, 6, 4, 1, 1), "mix_order");
}

}  // namespace
}  // namespace wordpal::test
