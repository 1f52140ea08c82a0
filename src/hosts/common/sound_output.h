#pragma once
// A sound output: somewhere the mixer's samples are heard (a PulseAudio
// server, SDL's audio device, or nowhere), chosen by name from the desktop's
// table. Every output keeps one timeline of samples that is also the clock
// every note is timed by; notes are placed on it by NotePlacement and
// rendered by a Mixer, so an output only moves samples and tells the time.

#include <cstdint>
#include <string>

#include "mixer.h"
#include "recorded_voice.h"

namespace wordpal::host_common {

class SoundOutput {
 public:
  static constexpr int kSampleRate = 48000;
  // An output left open wakes the process many times a second. After this
  // long without a note it may close, and opens again for the next.
  static constexpr int64_t kIdleSamples = 2 * kSampleRate;

  struct Placement {
    int64_t start, end;
  };

  virtual ~SoundOutput() = default;

  // Its name in the table of outputs ("pulse", "sdl", "none").
  virtual std::string name() const = 0;

  // True while nothing is heard (no device, or its server lost): notes keep
  // their time on the local clock, silently.
  virtual bool silent() const = 0;

  // Milliseconds until close_if_idle() would close the output; -1 if never.
  virtual int ms_until_idle() const = 0;
  // Closes the output after kIdleSamples without a note; the timeline runs on.
  virtual void close_if_idle() = 0;

  // Places a speaker note of `samples` right after the last one when that is
  // still to be heard, else as soon as it can be heard; `pitch_hz` 0 is a
  // rest. The voice is cut where the note starts. Never blocks for longer
  // than the note lasts.
  virtual Placement play(double pitch_hz, int64_t samples) = 0;

  // When the caller may return from a note ending at `end`: early enough
  // that the next note still joins it.
  virtual int64_t release_point(int64_t end) const = 0;

  // The timeline's position in samples: what is being heard now. It always
  // moves on, whatever the device or server does.
  virtual int64_t now() const = 0;

  // Asks for a wake-up of the host once now() reaches `position`, where the
  // output can give one; callers also wait with a timeout.
  virtual void wake_at(int64_t /*position*/) {}

  // The voice. Speaks `utterance` from timeline position `at` (or as soon as
  // it can be heard, if that is later), replacing an utterance that is
  // sounding with a fade of a few milliseconds. Gives where its recording
  // ends on the timeline, where the output placed it: an utterance to
  // follow it goes there, not over its end.
  virtual int64_t say(const Utterance& utterance, int64_t at) = 0;
  // Cuts the voice at timeline position `at` (or as soon as it can be
  // heard), with the same fade.
  virtual void cut_voice(int64_t at) = 0;
  // Whether the voice is sounding at now().
  virtual bool voice_sounding() const = 0;
  // The levels of the speaker and the voice in the mix, from the next
  // samples rendered.
  virtual void set_levels(MixLevels levels) = 0;
};

}  // namespace wordpal::host_common
