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

}  // namespace
}  // namespace wordpal::host_common
