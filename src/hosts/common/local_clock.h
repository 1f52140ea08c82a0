#pragma once
// The real local time of day, read once and then carried on by the steady
// clock, so it never jumps back while the program runs.

#include <chrono>
#include <cstdint>

namespace wordpal::host_common {

class LocalClock {
 public:
  LocalClock();
  // Microseconds since local midnight at the start, plus the time since.
  int64_t time_of_day_us() const;
  // Microseconds of the steady clock since the start.
  int64_t elapsed_us() const;

 private:
  int64_t start_of_day_us_ = 0;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace wordpal::host_common
