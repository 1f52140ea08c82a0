// Over many questions: the positions the quiz visits, and how often each of
// the four options holds the target now that each clock reading costs the
// program a millisecond, as it did on the 4.77 MHz PC.
//
// Both runs answer with "enter space" over and over: every option is judged
// in turn until the right one, so no question is given up, every question
// opens exactly one file in activity 2 (its target's picture), and the
// buzzes before each reward count the options before the target.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "kit/built_in_words.h"
#include "state/program.h"
#include "headless_host.h"
#include "host_options.h"
#include "pc.h"
#include "session.h"
#include "vocabulary.h"

namespace wordpal::test {
namespace {

std::string answer_in_turn(int pairs) {
  std::string s = kToMenu + into_activity(2);
  for (int i = 0; i < pairs; ++i) s += "enter space ";
  return s;
}

// The headless host, also keeping word_order as it stands at every file open.
class SnapshotHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  const ProgramState* state = nullptr;
  std::vector<std::array<int16_t, kMaxPackWords>> orders;

  void trace(const TraceEvent& event) override {
    if (std::holds_alternative<trace::FileOpen>(event) && state != nullptr)
      orders.push_back(state->word_order);
    HeadlessHost::trace(event);
  }
};

TEST(QuizOrder, PositionsGoByFourAndWrapPastFiftyNeverToOne) {
  SnapshotHost host(parse_script(answer_in_turn(4 * 52)), kDefaultStartClockUs);
  pc::PcSettings settings;
  settings.drive_c = pc::directory_disk(fixture_disk());
  pc::Pc pc(host, settings);
  ProgramState state;
  host.state = &state;
  Program program{pc, state};
  EXPECT_THROW(run_wordpal(program), HostEnded);

  // The word pictures opened (the fixed pictures come first, four of them).
  std::vector<int> targets;
  std::vector<std::array<int16_t, kMaxPackWords>> after_mixing;
  const std::vector<std::string>& lines = host.trace_lines();
  std::size_t open_index = 0;
  for (const std::string& line : lines) {
    if (line.rfind("open ", 0) != 0) continue;
    const std::string name = line.substr(5, line.find(' ', 5) - 5);
    for (int w = 0; w < built_in_count(); ++w) {
      if (name == word_name(w)) {
        targets.push_back(w);
        after_mixing.push_back(host.orders[open_index]);
      }
    }
    ++open_index;
  }
  ASSERT_GE(targets.size(), 51u);

  // A question's target stood at its position - 1 before its arrangement,
  // which is how the question before it left word_order.
  std::vector<int> positions = {4};
  EXPECT_EQ(targets[0], 3);
  for (std::size_t q = 1; q < 51; ++q) {
    const auto& order = after_mixing[q - 1];
    const auto at = std::find(order.begin(), order.end(), targets[q]) - order.begin();
    positions.push_back(static_cast<int>(at) + 1);
  }
  std::vector<int> expected;
  for (int start : {4, 3, 2, 5}) {
    for (int p = start; p <= 50; p += 4) expected.push_back(p);
  }
  expected.push_back(4);  // 49 questions, and round again
  expected.push_back(8);
  EXPECT_EQ(positions, expected);
}

TEST(QuizClock, TargetStandsInEveryOptionPlaceOverTwoHundredQuestions) {
  const HeadlessResult r = run_session(answer_in_turn(4 * 200));
  std::array<int, 4> held{};
  int questions = 0, buzzes = 0;
  for (const auto& tone : tones_from(r, 43)) {
    if (tone == kWrongBuzz[0]) {
      ++buzzes;
    } else if (tone.first == 196 && questions < 200) {  // the reward's first note
      ASSERT_LT(buzzes, 4);
      ++held[buzzes];
      ++questions;
      buzzes = 0;
    }
  }
  ASSERT_EQ(questions, 200);
  std::printf("target in options 0..3: %.1f%% %.1f%% %.1f%% %.1f%% of 200 questions\n",
              held[0] / 2.0, held[1] / 2.0, held[2] / 2.0, held[3] / 2.0);
  for (int i = 0; i < 4; ++i) EXPECT_GE(held[i], 20) << "option " << i;
}

}  // namespace
}  // namespace wordpal::test
