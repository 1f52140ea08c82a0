/*
 * Drives the SwitchScan timer through scripted presses, releases, waits, prompts and voice
 * changes, and checks which actions it hands out and when. run() turns each case's Step list into
 * calls on one SwitchScan. Before each step it asks next_due_us and due for every action that fell
 * due up to that step's time, then feeds the step itself. It writes each action as a letter and a
 * millisecond time. A case with no step seconds is the two-switch mode, one with step seconds
 * scans, and the voice and prompt steps bring in the "hear it again" rest.
 */
#include "switch_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

// One thing that happens, at a time in milliseconds.
struct Step {
  // Each kind maps to one SwitchScan call in run(), except kTime, which makes no call and only
  // lets due actions come out up to its time.
  enum Kind {
    kPress,
    kRelease,
    kSecond,
    kWait,
    kStopWaiting,
    kTime,
    kPressNext,    // two switches: Space down
    kReleaseNext,  // and up
    kPrompt,       // the program said a new prompt
    kVoiceOn,
    kVoiceOff,
  } kind;
  int64_t at_ms;
};

struct Case {
  std::string name;
  // Unset means two switches; a value is the scan step in seconds, which run turns into
  // microseconds for the constructor.
  std::optional<int> step_seconds;  // scanning, or two switches
  std::vector<Step> steps;
  // What the program is given, as "N@ms", "C@ms", "M@ms", and what the host
  // does itself, "H@ms" (says the prompt again) and "R@ms" (shows the rest on
  // "hear it again"), in order.
  std::string expected;
};

// The switch covers all five actions, so '?' is reached only for a value outside them.
char letter(SwitchAction action) {
  switch (action) {
    case SwitchAction::Next: return 'N';
    case SwitchAction::Choose: return 'C';
    case SwitchAction::Menu: return 'M';
    case SwitchAction::HearAgain: return 'H';
    case SwitchAction::RestOnHearAgain: return 'R';
  }
  return '?';
}

// Runs the steps as a host would: before each thing that happens, whatever
// fell due by then (at the time it fell due).
std::string run(const Case& c) {
  SwitchScan scan(c.step_seconds ? std::optional<int64_t>(*c.step_seconds * 1'000'000LL)
                                 : std::nullopt);
  std::string given;
  auto give = [&](SwitchAction action, int64_t at_us) {
    if (!given.empty()) given += ' ';
    given += letter(action) + std::string("@") + std::to_string(at_us / 1000);
  };
  // Loops because several actions can fall due in one gap: with 2-second steps, a wait from 0 and
  // a step at 6500 give Next at 2000, 4000 and 6000. Each action is recorded at its due time, not
  // the step's time, and an action due exactly at now is given before the step runs.
  auto catch_up = [&](int64_t now_us) {
    for (;;) {
      const auto when = scan.next_due_us();
      if (!when || *when > now_us) return;
      const auto action = scan.due(*when);
      // When due gives nothing for that time, the catch-up stops there.
      if (!action) return;
      give(*action, *when);
    }
  };
  for (const Step& step : c.steps) {
    const int64_t now = step.at_ms * 1000;
    catch_up(now);
    switch (step.kind) {
      case Step::kPress: scan.press(now); break;
      case Step::kRelease:
        // A release gives nothing after a hold has already given Menu, or when no press came
        // before it.
        if (const auto a = scan.release(now)) give(*a, now);
        break;
      // A second switch always yields an action, so it is given at once.
      case Step::kSecond: give(scan.second_switch(now), now); break;
      case Step::kWait: scan.set_waiting(true, now); break;
      case Step::kStopWaiting: scan.set_waiting(false, now); break;
      case Step::kTime: break;
      case Step::kPressNext: scan.press_next(now); break;
      case Step::kReleaseNext:
        if (const auto a = scan.release_next(now)) give(*a, now);
        break;
      case Step::kPrompt: scan.new_prompt(); break;
      case Step::kVoiceOn: scan.set_voice(true); break;
      case Step::kVoiceOff: scan.set_voice(false); break;
    }
  }
  return given;
}

using S = Step;

TEST(SwitchScan, GivesTheProgramItsOwnKeysAtTheRightTimes) {
  // The hold is one second from the first press: Enter down at 100 is Menu at 1100, and a second
  // press at 600 still counts from 0, giving Menu at 1000. When scanning, steps run only while the
  // program waits and count from a wait's start or a press's release. A 2-second wait begun at
  // 5000 steps at 7000, and a 3-second scan released at 2200 steps next at 5200.
  const std::vector<Case> cases = {
      {"two switches: a short press of Enter chooses as it is let go",
       std::nullopt,
       {{S::kWait, 0}, {S::kPress, 100}, {S::kRelease, 250}},
       "C@250"},
      {"two switches: Enter held a second is Menu at the second, and nothing on release",
       std::nullopt,
       {{S::kWait, 0}, {S::kPress, 100}, {S::kRelease, 1500}, {S::kTime, 9000}},
       "M@1100"},
      {"two switches: a press just under the hold chooses",
       std::nullopt,
       {{S::kPress, 0}, {S::kRelease, 999}},
       "C@999"},
      {"two switches: no scanning however long the program waits",
       std::nullopt,
       {{S::kWait, 0}, {S::kTime, 60000}},
       ""},
      {"a repeated press while the switch is down keeps the first press's time",
       std::nullopt,
       {{S::kPress, 0}, {S::kPress, 600}, {S::kTime, 1200}},
       "M@1000"},
      {"a release without a press gives nothing", std::nullopt, {{S::kRelease, 10}}, ""},
      {"scanning: Next every step while the program waits",
       2,
       {{S::kWait, 0}, {S::kTime, 6500}},
       "N@2000 N@4000 N@6000"},
      {"scanning: no step while the program is busy; each wait counts from its start",
       2,
       {{S::kWait, 0},
        {S::kStopWaiting, 1500},
        {S::kTime, 5000},
        {S::kWait, 5000},
        {S::kTime, 7100}},
       "N@7000"},
      {"scanning: the switch chooses and the count starts again from the press's end",
       3,
       {{S::kWait, 0}, {S::kPress, 2000}, {S::kRelease, 2200}, {S::kTime, 5100}, {S::kTime, 5300}},
       "C@2200 N@5200"},
      {"scanning: held a second is Menu, with no step while it is held",
       1,
       {{S::kWait, 0},
        {S::kPress, 500},
        {S::kTime, 3000},
        {S::kRelease, 3000},
        {S::kTime, 3900},
        {S::kTime, 4000}},
       "M@1500 N@4000"},
      {"scanning: a second switch is Menu at once and restarts the count",
       5,
       {{S::kWait, 0}, {S::kSecond, 4000}, {S::kTime, 8500}, {S::kTime, 9100}},
       "M@4000 N@9000"},
      {"scanning: the slowest speed",
       SwitchScan::kSlowestStepSeconds,
       {{S::kWait, 0}, {S::kTime, 19999}, {S::kTime, 20000}},
       "N@20000"},
      {"scanning: the fastest speed",
       SwitchScan::kFastestStepSeconds,
       {{S::kWait, 0}, {S::kTime, 3000}},
       "N@1000 N@2000 N@3000"},
  };
  // run builds a fresh SwitchScan for each case, so no state passes between cases.
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.name;
}

// Hear it again: where the scan rests on it, what the switch does there, and
// Space held with two switches. Each case starts with the voice on and a
// prompt said, at a question whose steps say nothing new.
TEST(SwitchScan, OffersThePromptAgainWithTheSwitches) {
  // Prepended to most cases below: the voice on, a prompt said and the program waiting, all at
  // time 0.
  const std::vector<Step> voiced = {{S::kVoiceOn, 0}, {S::kPrompt, 0}, {S::kWait, 0}};
  auto with_voice = [&voiced](std::vector<Step> steps) {
    steps.insert(steps.begin(), voiced.begin(), voiced.end());
    return steps;
  };
  // With 1-second steps a round is three Next, then the rest R on the fourth step, then round
  // again, which puts R at 4000 and 9000. After H at the rest, the next step comes a full step
  // after the release: 8600 + 2000 = 10600. In the wrong-answer case the scan keeps its place, so
  // after the wait resumes at 2400 the next Next is at 3400 and the rest follows at 4400.
  const std::vector<Case> cases = {
      {"scanning: after the fourth option a step rests on it, the next goes round", 1,
       with_voice({{S::kTime, 6000}}), "N@1000 N@2000 N@3000 R@4000 N@5000 N@6000"},
      {"scanning: every round rests once", 1, with_voice({{S::kTime, 10000}}),
       "N@1000 N@2000 N@3000 R@4000 N@5000 N@6000 N@7000 N@8000 R@9000 N@10000"},
      {"scanning: the switch at the rest says it again, the rest lasting a step from the press", 2,
       with_voice({{S::kPress, 8500}, {S::kRelease, 8600}, {S::kTime, 10500}, {S::kTime, 10700}}),
       "N@2000 N@4000 N@6000 R@8000 H@8600 N@10600"},
      {"scanning: asked again and again at the rest, it stays there", 1,
       with_voice({{S::kPress, 4100},
                   {S::kRelease, 4200},
                   {S::kPress, 5000},
                   {S::kRelease, 5100},
                   {S::kTime, 6100}}),
       "N@1000 N@2000 N@3000 R@4000 H@4200 H@5100 N@6100"},
      {"scanning: held at the rest it is Menu, and the menu's prompt starts a round", 1,
       with_voice({{S::kPress, 4500},
                   {S::kTime, 5600},
                   {S::kPrompt, 5600},
                   {S::kRelease, 5700},
                   {S::kTime, 6700}}),
       "N@1000 N@2000 N@3000 R@4000 M@5500 N@6700"},
      {"scanning: a second switch at the rest is Menu", 1,
       with_voice({{S::kSecond, 4500}, {S::kPrompt, 4500}, {S::kTime, 5500}}),
       "N@1000 N@2000 N@3000 R@4000 M@4500 N@5500"},
      {"scanning: the switch before the rest chooses the option", 1,
       with_voice({{S::kPress, 3500}, {S::kRelease, 3600}}), "N@1000 N@2000 N@3000 C@3600"},
      {"scanning: a new prompt starts the round again (the menu: never a rest)", 1,
       with_voice({{S::kPrompt, 1100}, {S::kPrompt, 2100}, {S::kPrompt, 3100}, {S::kTime, 4500}}),
       "N@1000 N@2000 N@3000 N@4000"},
      {"scanning: a new prompt at the rest ends it (no key for the program)", 1,
       with_voice({{S::kPrompt, 4500}, {S::kTime, 5000}}), "N@1000 N@2000 N@3000 R@4000 N@5000"},
      {"scanning: with the voice off no rest, only the options",
       1,
       {{S::kPrompt, 0}, {S::kWait, 0}, {S::kTime, 5000}},
       "N@1000 N@2000 N@3000 N@4000 N@5000"},
      {"scanning: the voice switched off at the rest ends it there", 1,
       with_voice({{S::kVoiceOff, 4500}, {S::kPress, 4600}, {S::kRelease, 4700}}),
       "N@1000 N@2000 N@3000 R@4000 C@4700"},
      {"scanning: no rest before the first prompt",
       1,
       {{S::kVoiceOn, 0}, {S::kWait, 0}, {S::kTime, 5000}},
       "N@1000 N@2000 N@3000 N@4000 N@5000"},
      {"scanning: a wrong answer keeps the option the scan is on", 1,
       with_voice({{S::kTime, 2000},
                   {S::kPress, 2200},
                   {S::kRelease, 2300},
                   {S::kStopWaiting, 2300},
                   {S::kWait, 2400},
                   {S::kTime, 4500}}),
       "N@1000 N@2000 C@2300 N@3400 R@4400"},
      {"scanning: the program no longer waiting ends the rest", 1,
       with_voice(
           {{S::kStopWaiting, 4500}, {S::kWait, 4600}, {S::kPress, 4700}, {S::kRelease, 4800}}),
       "N@1000 N@2000 N@3000 R@4000 C@4800"},
      {"two switches: Space let go is Next", std::nullopt,
       with_voice({{S::kPressNext, 100}, {S::kReleaseNext, 300}}), "N@300"},
      {"two switches: Space held a second says it again, and nothing on release", std::nullopt,
       with_voice({{S::kPressNext, 100}, {S::kTime, 1500}, {S::kReleaseNext, 1600}}), "H@1100"},
      {"two switches: with the voice off Space held is Next when let go",
       std::nullopt,
       {{S::kPrompt, 0}, {S::kPressNext, 100}, {S::kTime, 1500}, {S::kReleaseNext, 1600}},
       "N@1600"},
      {"two switches: Space held and Enter held each give theirs", std::nullopt,
       with_voice({{S::kPressNext, 0},
                   {S::kPress, 500},
                   {S::kTime, 2000},
                   {S::kReleaseNext, 2000},
                   {S::kRelease, 2100}}),
       "H@1000 M@1500"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.name;
}

TEST(SwitchScan, SaysWhenItIsDueNext) {
  // With 2-second steps, waiting from 1 s puts the next step at 3 s. A press at 1.5 s brings the
  // one-second hold due at 2.5 s, before the step. The release at 2.6 s restarts the count, so the
  // next step is due at 2.6 + 2 = 4.6 s.
  SwitchScan scan(std::optional<int64_t>(2'000'000));
  EXPECT_EQ(scan.next_due_us(), std::nullopt);  // not waiting: nothing to time
  scan.set_waiting(true, 1'000'000);
  EXPECT_EQ(scan.next_due_us(), 3'000'000);
  scan.press(1'500'000);
  EXPECT_EQ(scan.next_due_us(), 2'500'000);  // the hold, not the step
  EXPECT_EQ(scan.due(2'500'000), SwitchAction::Menu);
  EXPECT_EQ(scan.next_due_us(), std::nullopt);  // until it is let go
  EXPECT_EQ(scan.release(2'600'000), std::nullopt);
  EXPECT_EQ(scan.next_due_us(), 4'600'000);
  EXPECT_FALSE(SwitchScan(std::nullopt).scanning());
}

}  // namespace
}  // namespace wordpal::host_common
