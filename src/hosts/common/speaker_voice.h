#pragma once
// The speaker as the sound card hears it: notes placed on a timeline of
// samples, played back to back as a band-limited square wave. Positions count
// samples from the start of playback, so the timeline is the sound card's own
// clock. Not thread-safe: the owner locks around schedule() and render().

#include <cstdint>
#include <deque>
#include <span>

#include "square_wave.h"

namespace wordpal::host_common {

class SpeakerVoice {
 public:
  // `fade_samples`: the length of the short fade where sound meets silence.
  SpeakerVoice(int sample_rate, int fade_samples);

  // A note from sample `start` (not before the last note's end) to `end`;
  // `pitch_hz` 0 is silence. Notes that meet end to end sound as one stream
  // with the phase carried on.
  void schedule(int64_t start, int64_t end, double pitch_hz);

  // Starts afresh at sample `position`: nothing scheduled, the wave at rest.
  void restart_at(int64_t position);

  // The next samples, signed 16-bit; advances position() by their number.
  void render(std::span<int16_t> out);

  // Samples rendered so far.
  int64_t position() const { return position_; }
  // The end of the last note scheduled (0 before any).
  int64_t scheduled_end() const { return scheduled_end_; }

 private:
  struct Note {
    int64_t start, end;
    double pitch;
  };
  float next_sample();

  int sample_rate_;
  float fade_step_;
  int fade_samples_;
  std::deque<Note> notes_;
  int64_t position_ = 0;
  int64_t scheduled_end_ = 0;
  float gain_ = 0.0f;
  SquareWave wave_;
};

// Loud enough to hear at a comfortable volume, with room for the band
// limit's ripple.
constexpr float kVoiceAmplitude = 0.25f;

}  // namespace wordpal::host_common
