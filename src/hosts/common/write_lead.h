#pragma once
// How far ahead of what is heard an output that writes over sound it has
// already sent must place a change (a note, an utterance, a cut) for the
// write to reach the server before that place is played. On a quiet machine
// a write lands within a millisecond; on a loaded one the client's and the
// server's threads wake late and a write can land tens of milliseconds after
// it was made, so that the server plays the old samples on until it lands
// and then jumps to the new ones: a click, or a start cut short. The output
// times the round trip of what it sends (a change, then a question about
// where the stream is, answered after the change has landed) and places its
// changes that much further ahead, for as long as such delays were seen
// lately. Pure logic: times are given in microseconds of any steady clock.

#include <cstdint>
#include <deque>

namespace wordpal::host_common {

class WriteLead {
 public:
  // `base_us`: the lead on a quiet machine; `most_us`: the most it grows
  // to; `memory_us`: how long a slow round trip is remembered.
  WriteLead(int64_t base_us, int64_t most_us, int64_t memory_us);

  // A round trip of `round_trip_us` measured, ending at `when_us`.
  void measured(int64_t when_us, int64_t round_trip_us);
  // The lead for a change made at `now_us`: the base, plus the slowest round
  // trip remembered (the write itself lands within it), at most `most_us`.
  int64_t lead_us(int64_t now_us) const;

 private:
  struct Trip {
    int64_t when, length;
  };
  int64_t base_, most_, memory_;
  std::deque<Trip> trips_;  // the slow ones still remembered, oldest first
};

}  // namespace wordpal::host_common
