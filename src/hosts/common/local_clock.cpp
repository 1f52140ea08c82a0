/*
 * Reads the wall clock and local time zone once, at construction; every later time of day is that
 * reading plus steady-clock time, so readings only move forward.
 */
#include "local_clock.h"

#include <ctime>

namespace wordpal::host_common {

LocalClock::LocalClock() : start_(std::chrono::steady_clock::now()) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // At 07:30:15.25 this gives (7 × 3600 + 30 × 60 + 15) s, which is 27,015,250,000 µs.
  start_of_day_us_ = ((local.tm_hour * 60LL + local.tm_min) * 60LL + local.tm_sec) * 1'000'000LL +
                     now.tv_nsec / 1000;
}

int64_t LocalClock::elapsed_us() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

int64_t LocalClock::time_of_day_us() const { return start_of_day_us_ + elapsed_us(); }

}  // namespace wordpal::host_common
