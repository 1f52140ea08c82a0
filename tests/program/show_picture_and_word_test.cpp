// Activity 1: a shuffled pass over the words, Space for the next, Esc back to
// the menu. The first pass after entering starts at position 1 of its
// shuffle, so it shows 49 words; every later pass shows all 50.

#include <gtest/gtest.h>

#include <array>

#include "kit/built_in_words.h"
#include "pc.h"
#include "session.h"
#include "kit/fake_host.h"
#include "vocab/random_order.h"
#include "vocabulary.h"

namespace wordpal::test {
namespace {

// The order shuffle_order gives when its first clock reading is at `at_us`
// (each reading costs the program 1 ms, as in the run). The shuffle itself
// is tested on its own; here it tells which word each position holds.
std::array<int16_t, 50> shuffle_starting_at(int64_t at_us) {
  FakeHost host;
  host.now_us = at_us;
  pc::Pc pc(host, {});
  ProgramState state;
  Program program{pc, state};
  std::array<int16_t, 50> order{};
  shuffle_order(program, order.data(), 50);
  return order;
}

std::string spaces(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "space ";
  return s;
}

TEST(ShowPictureAndWord, FirstPassStartsAtPositionOneThenFullPasses) {
  const HeadlessResult r =
      run_session(kToMenu + into_activity(1) + "shot first " + spaces(49 + 49) + "esc " +
                  "space space space space enter shot again");
  const std::vector<WordOpen> opens = word_opens(r);
  ASSERT_EQ(opens.size(), 49u + 50u + 1u);

  // The shuffle runs as the activity starts, right after the menu's clear.
  const auto first = shuffle_starting_at(times_of(r, "colours 0 0")[1]);
  for (int i = 0; i < 49; ++i) EXPECT_EQ(opens[i].word, first[i + 1]) << "word " << i;

  // The 49th Space wraps to position 0 of a fresh shuffle: all 50 words.
  // The shuffle follows the reading of that Space (the title's key is never
  // read, so it is the 49th Space read).
  const std::vector<int64_t> spaces_read = times_of(r, "key 20");
  const auto second = shuffle_starting_at(spaces_read[48]);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(opens[49 + i].word, second[i]) << "word " << i;

  // The screen: frame 1 of the word's picture at (96, 60), its word below.
  const HeadlessShot& s = shot(r, "first");
  EXPECT_EQ(picture_at(s, 96, 60), std::make_pair(int{first[1]}, 1));
  EXPECT_EQ(caption(s), word_name(first[1]));
  EXPECT_EQ(s.background, 0);

  // Entering again shuffles afresh and starts at position 1 once more.
  const auto third = shuffle_starting_at(times_of(r, "colours 0 0").back());
  EXPECT_EQ(opens.back().word, third[1]);
  EXPECT_EQ(picture_at(shot(r, "again"), 96, 60).first, third[1]);
}

TEST(ShowPictureAndWord, KeysWithoutAUseBeepAndKeepTheWord) {
  const HeadlessResult r =
      run_session(kToMenu + into_activity(1) +
                  "shot w1 enter a 7 f1 up alt-r shot w2 alt-s enter b shot w3 esc shot menu");
  const Tones after = tones_from(r, 43);
  // Enter, "a" and "7" beep; F1, Up and Alt-R pass in silence; with the
  // sound off Enter and "b" are silent.
  EXPECT_EQ(after, (Tones{{880, 50}, {880, 50}, {880, 50}}));
  EXPECT_EQ(word_opens(r).size(), 1u);
  EXPECT_EQ(shot(r, "w2").memory, shot(r, "w1").memory);
  EXPECT_EQ(shot(r, "w3").memory, shot(r, "w1").memory);
  EXPECT_EQ(r.sound_on, -1);
  // Esc went back to the menu, which starts on the next entry.
  EXPECT_EQ(arrow_lines(shot(r, "menu")), std::vector<int>{80});
}

}  // namespace
}  // namespace wordpal::test
