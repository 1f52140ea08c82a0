// The timeline of a device that takes samples a buffer at a time, in
// milliseconds: the count it has taken, and the steady clock once it has
// stopped taking for longer than the limit.
#include "taken_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace wordpal::host_common {
namespace {

constexpr int64_t kPerMs = 48;
int64_t ms(double m) { return static_cast<int64_t>(m * kPerMs); }
int64_t us(double m) { return static_cast<int64_t>(m * 1000); }

TEST(TakenClock, TableOfCases) {
  struct Row {
    std::string what;
    std::vector<std::pair<double, double>> takes;  // when (ms), taken up to (ms of samples)
    double now_ms;
    double expected_ms;
    bool stalled;
  };
  // Restarted at 0 at time 0; a limit of 200 ms.
  const std::vector<Row> rows = {
      {"taking: what it has taken", {{10, 10.7}, {20, 21.3}}, 25, 21.3, false},
      {"a take 150 ms late: still what it has taken", {{10, 10.7}}, 160, 10.7, false},
      {"stopped for 1 s: on with the clock after the limit", {{10, 10.7}}, 1010, 810.7, true},
      {"taking again after the stop: on from where the timeline got to, never back",
       {{10, 10.7}, {1010, 21.3}},
       1015,
       810.7,
       false},
  };
  for (const Row& row : rows) {
    TakenClock clock(48000, ms(200));
    clock.restart(0, 0);
    for (const auto& [when, taken] : row.takes) {
      clock.at(us(when));  // the program reads it now and then
      clock.took(ms(taken), us(when));
    }
    EXPECT_EQ(clock.at(us(row.now_ms)), ms(row.expected_ms)) << row.what;
    EXPECT_EQ(clock.stalled(us(row.now_ms)), row.stalled) << row.what;
  }
}

}  // namespace
}  // namespace wordpal::host_common
