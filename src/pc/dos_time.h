#pragma once
// The time of day as DOS keeps it: a count of timer ticks at 1193180/65536 Hz
// (about 18.2 a second) since midnight, so that the hundredths read step by 5
// or 6.

#include <cstdint>

namespace wordpal::pc {

struct DosTime {
  uint8_t hours;
  uint8_t minutes;
  uint8_t seconds;
  uint8_t hundredths;
};

constexpr int64_t kMicrosPerDay = 86'400'000'000;

// ticks = floor(T * 1193180 / (65536 * 10^6)); hundredths S =
// floor(ticks * 6553600 / 1193180); T taken modulo one day (negative T too).
DosTime dos_time_at(int64_t micros_since_midnight);

}  // namespace wordpal::pc
