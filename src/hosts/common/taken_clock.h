#pragma once
// The timeline of an output whose device takes samples a buffer at a time
// (SDL's audio): the count of samples the device has taken, while it takes
// them. A device that stops taking (its sound server stopped, its thread
// held up) would stop the timeline, and every wait for a note's end with
// it: after `limit` samples' time without a take the timeline runs on with
// the steady clock from there, so that the program keeps its pace, silently.
// When the device takes again, it goes on from where the timeline has got
// to (resume_from: the samples it missed are skipped, not played late).
// Never back. Pure: times in microseconds of any steady clock.

#include <cstdint>

namespace wordpal::host_common {

class TakenClock {
 public:
  TakenClock(int sample_rate, int64_t limit);

  // Starts afresh: `position` taken at `now_us`.
  void restart(int64_t position, int64_t now_us);
  // The device has taken samples up to `taken`, at `now_us`.
  void took(int64_t taken, int64_t now_us);
  // Where the device's next samples start when it takes at `now_us`: where
  // it stopped, or further on when it stopped for longer than the limit.
  int64_t resume_from(int64_t now_us) const { return at(now_us); }
  // The timeline at `now_us`.
  int64_t at(int64_t now_us) const;
  // Whether the device has taken nothing for longer than the limit.
  bool stalled(int64_t now_us) const;

 private:
  int sample_rate_;
  int64_t limit_;
  int64_t taken_ = 0;
  int64_t taken_at_us_ = 0;
  mutable int64_t shown_ = 0;  // the latest reading: none is ever earlier
};

}  // namespace wordpal::host_common
