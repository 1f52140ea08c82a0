#pragma once
// How far ahead of what is heard an output that writes over sound it has
// already sent must place a change (a note, an utterance, a cut) for the
// write to reach the server before that place is played. On a quiet machine
// a write lands within a millisecond or two; on a loaded one the client's
// and the server's threads wake late and a write can land tens of
// milliseconds after it was made, so that the server plays the old samples
// on until it lands and then jumps to the new ones: a click, or a start cut
// short. The output measures how far the server has played on by the time
// each change (and each question about where the stream is) reaches it, and
// places its changes twice the longest of those lately ahead, never less
// than the base a quiet machine needs. Pure logic: times are given in
// microseconds of any steady clock.

#include <cstdint>
#include <deque>

namespace wordpal::host_common {

// Whether a change must be placed again before it is sent: made when the
// timeline stood at `made`, placed at `at`, and ready to go at `sent`, with
// `lead` the lead of the moment (all in samples). Rendering takes well under
// a millisecond, but a thread preempted on a busy machine can take tens: one
// held up past a quarter of the lead whose place has come nearer than the
// lead would reach the server after it.
bool place_again(int64_t made, int64_t sent, int64_t at, int64_t lead);

class WriteLead {
 public:
  // `base_us`: the lead on a quiet machine; `most_us`: the most it grows
  // to; `memory_us`: how long a long delay is remembered.
  WriteLead(int64_t base_us, int64_t most_us, int64_t memory_us);

  // A change that reached the server `delay_us` after it was made, known at
  // `when_us`.
  void measured(int64_t when_us, int64_t delay_us);
  // The lead for a change made at `now_us`: twice the longest delay
  // remembered, at least the base, at most `most_us`.
  int64_t lead_us(int64_t now_us) const;

 private:
  struct Delay {
    int64_t when, length;
  };
  int64_t base_, most_, memory_;
  std::deque<Delay> delays_;  // the long ones still remembered, oldest first
};

}  // namespace wordpal::host_common
