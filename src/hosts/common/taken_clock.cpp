/*
 * Follows the device's taken count and, once a take is overdue past the limit, elapsed time less
 * the limit; shown_ keeps readings from going back.
 */
#include "taken_clock.h"

#include <algorithm>

namespace wordpal::host_common {

TakenClock::TakenClock(int sample_rate, int64_t limit) : sample_rate_(sample_rate), limit_(limit) {}

void TakenClock::restart(int64_t position, int64_t now_us) {
  taken_ = shown_ = position;
  taken_at_us_ = now_us;
}

void TakenClock::took(int64_t taken, int64_t now_us) {
  taken_ = taken;
  taken_at_us_ = now_us;
}

int64_t TakenClock::at(int64_t now_us) const {
  const int64_t since = std::max<int64_t>(0, now_us - taken_at_us_) * sample_rate_ / 1'000'000;
  // At 48 kHz with limit 4800, 0.2 s after a take at 1000, since is 9600 and the reading is 5800.
  shown_ = std::max({shown_, taken_, taken_ + since - limit_});
  return shown_;
}

bool TakenClock::stalled(int64_t now_us) const {
  return (now_us - taken_at_us_) * sample_rate_ / 1'000'000 > limit_;
}

}  // namespace wordpal::host_common
