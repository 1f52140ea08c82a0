#pragma once
// What the host asks of a sound output: notes placed on a timeline of
// samples that is also the clock every note is timed by. Two kinds: the
// sound server's own client library, which can take back samples it has
// not played yet (PulseSpeaker), and SDL's audio device (SpeakerOutput).

#include <cstdint>

namespace wordpal::host_common {

class SpeakerSink {
 public:
  static constexpr int kSampleRate = 48000;
  // A sound output left open wakes the process many times a second. After
  // this long without a note it is closed, and opened again for the next.
  static constexpr int64_t kIdleSamples = 2 * kSampleRate;

  struct Placement {
    int64_t start, end;
  };

  virtual ~SpeakerSink() = default;

  // Nothing to play on: notes keep their time on the steady clock, silently.
  virtual bool silent() const = 0;

  // Milliseconds until close_if_idle() would close the output; -1 if never.
  virtual int ms_until_idle() const = 0;
  virtual void close_if_idle() = 0;

  // Places a note of `samples` right after the last one when that is still
  // to be heard, else as soon as it can be heard; `pitch_hz` 0 is silence.
  virtual Placement play(double pitch_hz, int64_t samples) = 0;

  // When the caller may return from a note ending at `end`: early enough
  // that the next note still joins it.
  virtual int64_t release_point(int64_t end) const = 0;

  // The timeline's position in samples: what is being heard now.
  virtual int64_t now() const = 0;

  // Asks for a wake event once now() reaches `position`, where the output
  // can give one; callers also wait with a timeout.
  virtual void wake_at(int64_t /*position*/) {}
};

}  // namespace wordpal::host_common
