#include "stream_position.h"

#include <algorithm>

namespace wordpal::host_common {

int64_t reported_position(int64_t base, int64_t read_us, int64_t held_us, int64_t since_us,
                          int sample_rate) {
  // A sink that still holds more than it has taken has played nothing yet;
  // a report stamped after the reading (clocks a little apart) adds nothing.
  const int64_t played = std::max<int64_t>(0, read_us - held_us) + std::max<int64_t>(0, since_us);
  return base + played * sample_rate / 1'000'000;
}

}  // namespace wordpal::host_common
