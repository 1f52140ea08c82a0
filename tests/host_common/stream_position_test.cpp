// Where a server's sink plays a stream, from its report and the time since,
// in samples at 48 kHz from a stream whose first sample is at 1000.
#include "stream_position.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

TEST(StreamPosition, FromTheServersReport) {
  struct Row {
    std::string what;
    int64_t read_us, held_us, since_us;
    int64_t position;
  };
  const std::vector<Row> rows = {
      {"taken 500 ms, 200 ms still held, reported just now", 500'000, 200'000, 0, 1000 + 14400},
      {"the same report 30 ms later", 500'000, 200'000, 30'000, 1000 + 14400 + 1440},
      {"a stream just opened: the sink holds more than it took", 10'000, 40'000, 5'000, 1000 + 240},
      {"a report stamped after the reading", 500'000, 200'000, -2'000, 1000 + 14400},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(reported_position(1000, row.read_us, row.held_us, row.since_us, 48000), row.position)
        << row.what;
  }
}

}  // namespace
}  // namespace wordpal::host_common
