// The quiz in its three forms: the first question of a fresh run, wrong
// answers and the give-up, the reward with its sixteen drawings and tune (in
// silence with the sound off), activity 4's completed sentence, and Alt-R
// and Ctrl-S putting a question up again.
//
// The options are mixed by the clock, so each test first finds, in a run of
// its own, which option holds the target: "enter space" repeated judges the
// options in turn, and the buzzes before the reward count the wrong ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "kit/built_in_words.h"
#include "crc32.h"
#include "session.h"
#include "utterance_texts.h"
#include "vocabulary.h"

namespace wordpal::test {
namespace {

constexpr int kSalt = 3;  // the first target: word_order[3] of the start-up order
constexpr int kEgg = 7;   // the second

std::string repeat(const std::string& steps, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += steps;
  return s;
}

// Which option (0 to 3) holds the target at the prompt that `prefix` leads to.
int target_option(const std::string& prefix) {
  const std::size_t before = run_session(prefix).tones.size();
  const Tones after = tones_from(run_session(prefix + repeat("enter space ", 4)), before);
  int buzzes = 0;
  while (buzzes < static_cast<int>(after.size()) && after[buzzes] == kWrongBuzz[0]) ++buzzes;
  EXPECT_LT(buzzes, 4);
  EXPECT_EQ(after.at(buzzes).first, 196) << "no reward after " << buzzes << " buzzes";
  return buzzes;
}

// Where each activity puts the picture; activity 4's gap follows the 4
// characters of "Yes,".
struct Place {
  int x, y;
};
Place picture_place(int activity) { return activity == 4 ? Place{56, 88} : Place{96, 60}; }

class Quiz : public ::testing::TestWithParam<int> {
 protected:
  int activity() const { return GetParam(); }
  std::string prefix() const { return kToMenu + into_activity(activity()); }
};

TEST_P(Quiz, FirstQuestionOfARunAsksForSalt) {
  const HeadlessResult r = run_session(prefix() + "shot q");
  const HeadlessShot& q = shot(r, "q");
  switch (activity()) {
    case 2:
      EXPECT_EQ(word_opens(r).at(0).word, kSalt);
      EXPECT_EQ(picture_at(q, 96, 60), std::make_pair(kSalt, 1));
      break;
    case 3: EXPECT_EQ(caption(q), "salt"); break;
    case 4:
      EXPECT_EQ(text_at(q, 5, 2, 13), "Salt is good.");
      EXPECT_EQ(text_at(q, 8, 2, 13), "Is salt good?");
      EXPECT_EQ(text_at(q, 15, 0, 6), "  Yes,");
      EXPECT_EQ(text_at(q, 15, 21, 11), " is good.  ");
      break;
  }
  // The options are the entries at 3 to 6 of the start-up order, mixed;
  // Space steps through them and comes back to the first.
  const HeadlessResult stepped =
      run_session(prefix() + "shot o0 space shot o1 space shot o2 space shot o3 space shot o4");
  std::vector<int> shown;
  for (int i = 0; i <= 4; ++i) {
    const char* const names[] = {"o0", "o1", "o2", "o3", "o4"};
    const HeadlessShot& o = shot(stepped, names[i]);
    if (activity() == 2) {
      for (int w = 0; w < built_in_count(); ++w) {
        if (caption(o) == word_name(w)) shown.push_back(w);
      }
    } else {
      const Place place = picture_place(activity());
      shown.push_back(picture_at(o, place.x, place.y).first);
    }
  }
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[4], shown[0]);
  std::vector<int> options(shown.begin(), shown.begin() + 4);
  std::sort(options.begin(), options.end());
  EXPECT_EQ(options, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(shown[target_option(prefix())], kSalt);
}

TEST_P(Quiz, FourthWrongAnswerGivesUpAndShowsTheRightAnswer) {
  // Option 0 is wrong unless it holds the target; then option 1 is.
  const std::string to_wrong = target_option(prefix()) == 0 ? "space " : "";
  const std::size_t before = run_session(prefix()).tones.size();
  const HeadlessResult r = run_session(prefix() + to_wrong + "enter enter enter enter shot end");
  Tones expected = {{50, 50}, {50, 50}, {50, 50}, {50, 50}};
  expected.insert(expected.end(), kGiveUp.begin(), kGiveUp.end());
  EXPECT_EQ(tones_from(r, before), expected);

  const HeadlessShot& end = shot(r, "end");
  const Place place = picture_place(activity());
  EXPECT_EQ(picture_at(end, place.x, place.y), std::make_pair(kSalt, 1));
  if (activity() == 2) {
    EXPECT_EQ(caption(end), "salt");
  }
  if (activity() == 4) {
    EXPECT_EQ(text_at(end, 15, 21, 9), " is good.");  // the tail stays
    EXPECT_EQ(text_at(end, 15, 2, 5), "Yes, ");
  }
}

TEST_P(Quiz, RightAnswerPlaysTheRewardWithSixteenDrawings) {
  const std::string to_target = repeat("space ", target_option(prefix()));
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    const std::string start = prefix() + (sound ? "" : "alt-s ") + to_target;
    const std::size_t before = run_session(start).tones.size();
    const HeadlessResult r = run_session(start + "shot judged enter shot end");
    const Tones played = tones_from(r, before);
    EXPECT_EQ(played, sound ? reward_tune() : silent_reward_tune());

    // Each note starts with the next frame at the place: 2, 3, 1 five times.
    const HeadlessShot& judged = shot(r, "judged");
    const Place place = picture_place(activity());
    ASSERT_EQ(picture_at(judged, place.x, place.y), std::make_pair(kSalt, 1));
    const std::vector<std::string> notes = trace_with(r, "tone");
    ASSERT_EQ(notes.size(), before + 15);
    for (int i = 0; i < 15; ++i) {
      std::array<uint8_t, 0x4000> memory = judged.memory;
      const int frame = (i + 1) % 3 + 1;
      for (int y = place.y; y < place.y + kWordHeight; ++y) {
        for (int b = 0; b < kWordWidth / 4; ++b) {
          memory[pc::Video::pixel_offset(place.x / 4 + b, y)] = word_frame_byte(kSalt, frame);
        }
      }
      char crc[16];
      std::snprintf(crc, sizeof crc, "crc=%08x", pc::crc32(memory));
      EXPECT_NE(notes[before + i].find(crc), std::string::npos)
          << "note " << i << " frame " << frame;
    }

    const HeadlessShot& end = shot(r, "end");
    if (activity() == 4) {
      // The picture left the gap and the answer reads as one sentence.
      EXPECT_EQ(byte_at(end, 56, 88), 0);
      EXPECT_EQ(text_at(end, 15, 0, 40), "  Yes, salt is good.                    ");
      EXPECT_EQ(text_at(end, 5, 2, 13), "Salt is good.");
    } else {
      EXPECT_EQ(picture_at(end, place.x, place.y), std::make_pair(kSalt, 1));  // the 16th drawing
    }
  }
}

TEST_P(Quiz, AltRAndCtrlSPutTheSameQuestionUpAgain) {
  const std::string to_target = repeat("space ", target_option(prefix()));
  struct Case {
    const char* key;
    int next_target;
  };
  for (const Case c : {Case{"alt-r", kSalt}, Case{"ctrl-s", kSalt}, Case{"f1", kEgg},
                       Case{"a", kEgg}, Case{"enter", kEgg}}) {
    SCOPED_TRACE(c.key);
    const HeadlessResult r = run_session(prefix() + to_target + "enter " + c.key + " shot next");
    const HeadlessShot& next = shot(r, "next");
    switch (activity()) {
      case 2: EXPECT_EQ(picture_at(next, 96, 60), std::make_pair(c.next_target, 1)); break;
      case 3: EXPECT_EQ(caption(next), word_name(c.next_target)); break;
      case 4:
        EXPECT_EQ(text_at(next, 5, 2, 13),
                  c.next_target == kSalt ? "Salt is good." : "The bird is i");
        if (c.next_target == kSalt) {
          // Cleared and written again: the tail is back in place of the
          // completed sentence.
          EXPECT_EQ(text_at(next, 15, 21, 9), " is good.");
        }
        break;
    }
  }
}

TEST_P(Quiz, EscAtTheOptionPromptReturnsAtOnce) {
  const std::size_t before = run_session(prefix()).tones.size();
  const HeadlessResult r = run_session(prefix() + "esc shot menu");
  EXPECT_EQ(r.tones.size(), before);
  EXPECT_EQ(shot(r, "menu").background, 1);
}

// A screen reader is told each picture option as it is shown (activities 3
// and 4; activity 2's options are written words, which are said), and
// whether each answer was right: through all four options and round to the
// first, a wrong answer, then the right one.
TEST_P(Quiz, AnnouncesPictureOptionsAndEachAnswer) {
  const int right = target_option(prefix());
  const int wrong = (right + 1) % 4;
  const int on_to_right = (right - wrong + 4) % 4;
  const HeadlessResult r =
      run_session(prefix() + "shot o0 space shot o1 space shot o2 space shot o3 space " +
                  repeat("space ", wrong) + "enter " + repeat("space ", on_to_right) + "enter");
  std::vector<std::string> options;
  for (const char* name : {"o0", "o1", "o2", "o3"}) {
    const auto [word, frame] =
        picture_at(shot(r, name), picture_place(activity()).x, picture_place(activity()).y);
    ASSERT_GE(word, 0) << "no picture option at " << name;
    options.push_back("Picture: " +
                      word_utterance(built_in_words(), static_cast<int16_t>(word)).text);
  }
  std::vector<std::string> want;
  const bool pictures = activity() != 2;
  auto shown = [&](int option) {
    if (pictures) want.push_back(options[option % 4]);
  };
  for (int option = 0; option <= 4 + wrong; ++option) shown(option);
  want.emplace_back("Not that one.");
  for (int option = wrong + 1; option <= wrong + on_to_right; ++option) shown(option);
  want.emplace_back("Right!");
  EXPECT_EQ(r.announced, want);
}

INSTANTIATE_TEST_SUITE_P(Forms, Quiz, ::testing::Values(2, 3, 4),
                         [](const auto& info) { return "Activity" + std::to_string(info.param); });

TEST(QuizActivity4, CompletedAnswerAfterALongPrefixWrapsItsBlanksWithoutScrolling) {
  // The second question: "egg", whose prefix "The bird is in the" has 18
  // characters, so the tail's 17 blanks run on into row 16.
  const std::string prefix = kToMenu + into_activity(4);
  const std::string first = repeat("space ", target_option(prefix)) + "enter space ";
  const std::string to_egg = prefix + first;
  const HeadlessResult r =
      run_session(to_egg + repeat("space ", target_option(to_egg)) + "shot before enter shot end");
  const HeadlessShot& before = shot(r, "before");
  EXPECT_EQ(text_at(before, 15, 2, 18), "The bird is in the");
  EXPECT_EQ(text_at(before, 15, 35, 5), ".    ");
  const HeadlessShot& end = shot(r, "end");
  EXPECT_EQ(text_at(end, 15, 0, 40), "  The bird is in the egg.               ");
  // The sentence a voice would say is the one on the screen.
  EXPECT_EQ(text_at(end, 15, 2, static_cast<int>(answer_sentence(built_in_words(), 7).size())),
            answer_sentence(built_in_words(), 7));
  EXPECT_EQ(text_at(end, 5, 2, 23), "The bird is in the egg.");
  EXPECT_EQ(text_at(end, 8, 2, 18), "Where is the bird?");
  EXPECT_EQ(byte_at(end, (18 + 3) * 8, 88), 0);
}

}  // namespace
}  // namespace wordpal::test
