#pragma once
// The headless rules of time, shared by every host that runs on them (the
// headless host, and the web page started with ?clock=): the time of day
// starts at a given moment and moves only by what the program itself costs.
//   - each tone: 10 ms per duration unit;
//   - what the program spends (a clock reading: 1 ms);
//   - each keyboard poll: its cost.
// Waiting for a key takes none.

#include <cstdint>

namespace wordpal::host_common {

constexpr int64_t kToneUnitUs = 10'000;

class VirtualClock {
 public:
  explicit VirtualClock(int64_t start_us) : now_us_(start_us) {}

  int64_t now_us() const { return now_us_; }
  void spend(int64_t us) { now_us_ += us; }
  void poll(int64_t us) { now_us_ += us; }
  void tone(uint16_t units) { now_us_ += int64_t{units} * kToneUnitUs; }
  // A script pause running out at a key wait (headless only).
  void jump_to(int64_t us) {
    if (us > now_us_) now_us_ = us;
  }

 private:
  int64_t now_us_;
};

}  // namespace wordpal::host_common
