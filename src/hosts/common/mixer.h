#pragma once
// What every sound output plays: the speaker's square wave and the recorded
// voice, mixed on one timeline of samples, each at its own level. A note of
// the speaker cuts the voice at its start: the program's tune and its spoken
// word never talk over each other. Copyable, so that an output that writes
// ahead can keep the mixer as it stood at a point no later note can change
// and render again from there. Not thread-safe: the output locks around it.

#include <cstdint>
#include <span>

#include "recorded_voice.h"
#include "speaker_voice.h"

namespace wordpal::host_common {

// Levels from 0 (silent) to 1 (as loud as the voice is made).
struct MixLevels {
  float speaker = 1.0f;
  float voice = 1.0f;
};

class Mixer {
 public:
  // The voice's fade where an utterance is replaced or cut: a few
  // milliseconds, long enough that no click is heard.
  static constexpr int kVoiceFadeMs = 5;

  explicit Mixer(int sample_rate);

  // A note of the speaker from `start` (not before the last note's end) to
  // `end`; `pitch_hz` 0 is a rest. The voice is cut at `start`.
  void schedule_note(int64_t start, int64_t end, double pitch_hz);
  // The voice: speaks `utterance` from `position`, replacing one sounding
  // (faded); cuts it at `position` (faded); sounds at `position`?
  void say(const Utterance& utterance, int64_t position) { voice_.start(utterance, position); }
  void cut_voice(int64_t position) { voice_.cut(position); }
  bool voice_sounding(int64_t position) const { return voice_.sounding(position); }
  // Where the voice falls silent, as far as it has been asked to speak.
  int64_t voice_quiet_from() const { return voice_.quiet_from(); }
  void set_levels(MixLevels levels) { levels_ = levels; }

  // Starts afresh at `position`: nothing scheduled, nothing said.
  void restart_at(int64_t position);
  // Renders on to `position`, keeping nothing: the mixer as it will be there.
  void advance_to(int64_t position);
  // The next samples, signed 16-bit; advances position() by their number.
  void render(std::span<int16_t> out);

  int64_t position() const { return speaker_.position(); }
  // The end of the last note (0 before any).
  int64_t scheduled_end() const { return speaker_.scheduled_end(); }

 private:
  SpeakerVoice speaker_;
  RecordedVoice voice_;
  MixLevels levels_;
};

}  // namespace wordpal::host_common
