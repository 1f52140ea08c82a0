#include "switch_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

// One thing that happens, at a time in milliseconds.
struct Step {
  enum Kind { Press, Release, Second, Wait, StopWaiting, Time } kind;
  int64_t at_ms;
};

struct Case {
  std::string name;
  std::optional<int> step_seconds;  // scanning, or two switches
  std::vector<Step> steps;
  // What the program is given, as "N@ms", "C@ms", "M@ms", in order.
  std::string expected;
};

char letter(SwitchAction action) {
  switch (action) {
    case SwitchAction::Next: return 'N';
    case SwitchAction::Choose: return 'C';
    case SwitchAction::Menu: return 'M';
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
  auto catch_up = [&](int64_t now_us) {
    for (;;) {
      const auto when = scan.next_due_us();
      if (!when || *when > now_us) return;
      const auto action = scan.due(*when);
      if (!action) return;
      give(*action, *when);
    }
  };
  for (const Step& step : c.steps) {
    const int64_t now = step.at_ms * 1000;
    catch_up(now);
    switch (step.kind) {
      case Step::Press: scan.press(now); break;
      case Step::Release:
        if (const auto a = scan.release(now)) give(*a, now);
        break;
      case Step::Second: give(scan.second_switch(now), now); break;
      case Step::Wait: scan.set_waiting(true, now); break;
      case Step::StopWaiting: scan.set_waiting(false, now); break;
      case Step::Time: break;
    }
  }
  return given;
}

using S = Step;

TEST(SwitchScan, GivesTheProgramItsOwnKeysAtTheRightTimes) {
  const std::vector<Case> cases = {
      {"two switches: a short press of Enter chooses as it is let go",
       std::nullopt,
       {{S::Wait, 0}, {S::Press, 100}, {S::Release, 250}},
       "C@250"},
      {"two switches: Enter held a second is Menu at the second, and nothing on release",
       std::nullopt,
       {{S::Wait, 0}, {S::Press, 100}, {S::Release, 1500}, {S::Time, 9000}},
       "M@1100"},
      {"two switches: a press just under the hold chooses",
       std::nullopt,
       {{S::Press, 0}, {S::Release, 999}},
       "C@999"},
      {"two switches: no scanning however long the program waits",
       std::nullopt,
       {{S::Wait, 0}, {S::Time, 60000}},
       ""},
      {"a repeated press while the switch is down keeps the first press's time",
       std::nullopt,
       {{S::Press, 0}, {S::Press, 600}, {S::Time, 1200}},
       "M@1000"},
      {"a release without a press gives nothing", std::nullopt, {{S::Release, 10}}, ""},
      {"scanning: Next every step while the program waits",
       2,
       {{S::Wait, 0}, {S::Time, 6500}},
       "N@2000 N@4000 N@6000"},
      {"scanning: no step while the program is busy; each wait counts from its start",
       2,
       {{S::Wait, 0}, {S::StopWaiting, 1500}, {S::Time, 5000}, {S::Wait, 5000}, {S::Time, 7100}},
       "N@7000"},
      {"scanning: the switch chooses and the count starts again from the press's end",
       3,
       {{S::Wait, 0}, {S::Press, 2000}, {S::Release, 2200}, {S::Time, 5100}, {S::Time, 5300}},
       "C@2200 N@5200"},
      {"scanning: held a second is Menu, with no step while it is held",
       1,
       {{S::Wait, 0},
        {S::Press, 500},
        {S::Time, 3000},
        {S::Release, 3000},
        {S::Time, 3900},
        {S::Time, 4000}},
       "M@1500 N@4000"},
      {"scanning: a second switch is Menu at once and restarts the count",
       5,
       {{S::Wait, 0}, {S::Second, 4000}, {S::Time, 8500}, {S::Time, 9100}},
       "M@4000 N@9000"},
      {"scanning: the slowest speed",
       SwitchScan::kSlowestStepSeconds,
       {{S::Wait, 0}, {S::Time, 19999}, {S::Time, 20000}},
       "N@20000"},
      {"scanning: the fastest speed",
       SwitchScan::kFastestStepSeconds,
       {{S::Wait, 0}, {S::Time, 3000}},
       "N@1000 N@2000 N@3000"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.name;
}

TEST(SwitchScan, SaysWhenItIsDueNext) {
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
