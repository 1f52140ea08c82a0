// The activity menu: Space walks the arrow over the five entries, Enter
// chooses, everything else is ignored in silence, and the menu remembers
// where it was.

#include <gtest/gtest.h>

#include "session.h"

namespace wordpal::test {
namespace {

constexpr std::size_t kJingleNotes = 43;

TEST(Menu, SpaceWalksTheArrowOverAllFiveEntriesAndBack) {
  const HeadlessResult r = run_session(
      kToMenu + "shot m1 space shot m2 space shot m3 space shot m4 space shot m5 space shot m6");
  const int expected[] = {56, 80, 104, 128, 163, 56};
  const char* const names[] = {"m1", "m2", "m3", "m4", "m5", "m6"};
  for (int i = 0; i < 6; ++i) {
    const std::string name = names[i];
    // The arrow stands in one place only: the old one was XORed away.
    EXPECT_EQ(arrow_lines(shot(r, name)), std::vector<int>{expected[i]}) << name;
  }
  const HeadlessShot& m1 = shot(r, "m1");
  EXPECT_EQ(m1.background, 1);
  EXPECT_EQ(byte_at(m1, 40, 11), kTitleByte);
  EXPECT_EQ(byte_at(m1, 36, 168), kExitByte);
  EXPECT_EQ(text_at(m1, 8, 4, 21), "Show Picture and Word");
  EXPECT_EQ(text_at(m1, 11, 4, 26), "Given Picture, Choose Word");
  EXPECT_EQ(text_at(m1, 14, 4, 26), "Given Word, Choose Picture");
  EXPECT_EQ(text_at(m1, 17, 4, 30), "Read Sentence, Answer Question");
  EXPECT_EQ(shot(r, "m6").memory, m1.memory);
}

TEST(Menu, OtherKeysChangeNothingAndMakeNoSound) {
  const HeadlessResult r =
      run_session(kToMenu + "shot before esc a 7 f1 up down alt-r ctrl-s tab backspace shot after");
  EXPECT_EQ(r.tones.size(), kJingleNotes);
  EXPECT_EQ(shot(r, "after").memory, shot(r, "before").memory);
  EXPECT_EQ(r.sound_on, 1);
}

TEST(Menu, AltSSwitchesTheSoundWithoutMovingTheArrow) {
  const HeadlessResult r = run_session(kToMenu + "shot before alt-s shot after");
  EXPECT_EQ(r.sound_on, -1);
  EXPECT_EQ(shot(r, "after").memory, shot(r, "before").memory);
}

TEST(Menu, RemembersTheEntryAfterEachActivity) {
  // Leave each activity with Esc at its first prompt, then choose what the
  // arrow offers.
  const HeadlessResult r =
      run_session(kToMenu +
                  "enter esc shot after1 enter esc shot after2 enter esc shot after3 "
                  "enter esc shot after4");
  EXPECT_EQ(arrow_lines(shot(r, "after1")), std::vector<int>{80});
  EXPECT_EQ(arrow_lines(shot(r, "after2")), std::vector<int>{104});
  EXPECT_EQ(arrow_lines(shot(r, "after3")), std::vector<int>{128});
  EXPECT_EQ(arrow_lines(shot(r, "after4")), std::vector<int>{128});  // never the exit
  // Each choice cleared the screen to black before the activity drew.
  EXPECT_EQ(trace_with(r, "colours 0 0").size(), 1u + 4u);
}

TEST(Menu, ExitEntryLeavesTextModeAndPrintScreen) {
  const HeadlessResult r = run_session(kToMenu + "space space space space enter");
  EXPECT_EQ(r.ended, RunEnding::ExitEntry);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.video_mode, 3);
  EXPECT_TRUE(r.print_screen_bios);
  EXPECT_EQ(r.drive, 'C');
  ASSERT_GE(r.trace.size(), 3u);
  EXPECT_EQ(r.trace[r.trace.size() - 3], "colours 0 0");
  EXPECT_EQ(r.trace[r.trace.size() - 2], "mode 3");
  EXPECT_EQ(r.trace.back(), "prtsc bios");
  for (int row = 0; row < 25; ++row)
    EXPECT_EQ(text_mode_row(r.final_screen, row), std::string(80, ' '));
}

}  // namespace
}  // namespace wordpal::test
