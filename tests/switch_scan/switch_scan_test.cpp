#include "switch_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

// One thing that happens, at a time in milliseconds.
struct Step {
  enum Kind { kPress, kRelease, kSecond, kWait, kStopWaiting, kTime } kind;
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
      case Step::kPress: scan.press(now); break;
      case Step::kRelease:
        if (const auto a = scan.release(now)) give(*a, now);
        break;
      case Step::kSecond: give(scan.second_switch(now), now); break;
      case Step::kWait: scan.set_waiting(true, now); break;
      case Step::kStopWaiting: scan.set_waiting(false, now); break;
      case Step::kTime: break;
    }
  }
  return given;
}

using S = Step;

TEST(SwitchScan, GivesTheProgramItsOwnKeysAtTheRightTimes) {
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
