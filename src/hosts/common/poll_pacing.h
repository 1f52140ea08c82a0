#pragma once
// The cost of the program's keyboard polls, slept off. A program that polls
// in a tight loop (the title's wait) means to spend that time; a host that
// let it spin would burn a core, and one that slept at every poll would spend
// more on waking than the wait itself. So each poll only adds its cost to a
// debt, and once a whole slice is owed the host sleeps it off, a key ending
// the sleep at once. The slice is the host's own: long on the desktop, where
// any event wakes the sleep; short in the page, whose sleeps are timers.

#include <cstdint>

namespace wordpal::host_common {

class PollPacing {
 public:
  explicit PollPacing(int64_t slice_us) : slice_us_(slice_us) {}

  // Adds one poll's cost; true once a whole slice is owed and the caller
  // should sleep it off now (sleep_off(slice_us(), ...)).
  bool charge(int64_t us) {
    owed_us_ += us;
    return owed_us_ >= slice_us_;
  }

  // Sleeps while `keep` or more is owed and no key waits. `sleep(owed_us)`
  // sleeps up to that long (less when woken) and returns the microseconds it
  // really took; `key_waiting()` says whether a key has come. A key, or a
  // sleep that overshot, leaves nothing owed: the program does not pay for
  // a child's pause twice.
  template <class Sleep, class KeyWaiting>
  void sleep_off(int64_t keep, Sleep&& sleep, KeyWaiting&& key_waiting) {
    while (owed_us_ >= keep && owed_us_ > 0 && !key_waiting()) owed_us_ -= sleep(owed_us_);
    if (owed_us_ < 0 || key_waiting()) owed_us_ = 0;
  }

  // What is owed, in microseconds.
  int64_t owed_us() const { return owed_us_; }
  int64_t slice_us() const { return slice_us_; }

 private:
  int64_t slice_us_;
  int64_t owed_us_ = 0;
};

}  // namespace wordpal::host_common
