// How far ahead a change to sound already sent is placed, from how late the
// changes before it reached the server: a table of measurements in
// milliseconds.
#include "write_lead.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace wordpal::host_common {
namespace {

int64_t ms(double m) { return static_cast<int64_t>(m * 1000); }

TEST(WriteLead, TwiceTheLongestRecentDelayAndBackToTheBase) {
  struct Row {
    std::string what;
    std::vector<std::pair<double, double>> delays;  // known at, how long (ms)
    double now_ms;
    double lead_ms;  // expected
  };
  // A base of 8 ms, at most 80 ms, delays remembered for 4 s.
  const std::vector<Row> rows = {
      {"nothing measured yet: the base", {}, 0, 8},
      {"short delays: the base", {{100, 0.3}, {350, 3.6}, {600, 0.2}}, 700, 8},
      {"one long delay among short ones", {{100, 0.3}, {350, 21}, {600, 0.4}}, 700, 42},
      {"forgotten after 4 s", {{100, 0.3}, {350, 21}, {600, 0.4}}, 4400, 8},
      {"the longer of two, then the other once it is forgotten",
       {{1000, 30}, {3000, 12}},
       3500,
       60},
      {"... and the other", {{1000, 30}, {3000, 12}}, 5500, 24},
      {"a server stopped for seconds: at most 80 ms", {{2000, 2000}}, 2500, 80},
  };
  for (const Row& row : rows) {
    WriteLead lead(ms(8), ms(80), ms(4000));
    for (const auto& [when, length] : row.delays) lead.measured(ms(when), ms(length));
    EXPECT_EQ(lead.lead_us(ms(row.now_ms)), ms(row.lead_ms)) << row.what;
  }
}

// A change whose rendering was held up is placed again when its place has
// come too near to reach the server in time: in samples at 48 kHz, a lead
// of 8 ms (384).
TEST(WriteLead, PlaceAgainWhenHeldUpAndTooNear) {
  struct Row {
    std::string what;
    int64_t made, sent, at;
    bool again;
  };
  const std::vector<Row> rows = {
      {"rendered at once, a lead ahead", 1000, 1010, 1384, false},
      {"held up 10 ms: its place 2 ms ahead", 1000, 1480, 1480 + 96, true},
      {"held up 10 ms: its place passed", 1000, 1480, 1384, true},
      {"held up, but placed after a note still far ahead", 1000, 1480, 9000, false},
      {"near, but not held up past a quarter of the lead", 1000, 1090, 1384, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(place_again(row.made, row.sent, row.at, 384), row.again) << row.what;
  }
}

}  // namespace
}  // namespace wordpal::host_common
