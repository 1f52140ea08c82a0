#pragma once
// The second voice of the sound mixer: recorded mono speech (16-bit PCM at
// its own rate) played on the output's timeline beside the speaker. A new
// utterance replaces the one sounding and a cut silences it, each with a
// short fade, so that neither clicks. Positions are samples of the output's
// timeline, as for the speaker's notes. Not thread-safe: the output locks
// around it as around the speaker voice.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace wordpal::host_common {

// A recording to speak: mono signed 16-bit samples at `rate` per second,
// spoken from the sample `from` on (an utterance that starts late skips some
// of its own leading silence).
struct Utterance {
  std::shared_ptr<const std::vector<int16_t>> samples;
  int rate = 0;
  std::size_t from = 0;
};

// How long `utterance` sounds at `output_rate`, in samples.
int64_t utterance_length(const Utterance& utterance, int output_rate);

class RecordedVoice {
 public:
  // `output_rate`: samples per second of the timeline; `fade_samples`: the
  // length of the fade where an utterance is replaced or cut.
  RecordedVoice(int output_rate, int fade_samples);

  // Speaks `utterance` from `position` on (no earlier than what is already
  // rendered), resampled to the output's rate; one still sounding then fades
  // out. An empty utterance or a rate of 0 only cuts.
  void start(const Utterance& utterance, int64_t position);
  // Fades out whatever sounds at `position` (no earlier than what is already
  // rendered); nothing started before it sounds past the fade.
  void cut(int64_t position);
  // Whether an utterance sounds at `position` (its fade-out included).
  bool sounding(int64_t position) const;
  // Where the last utterance started (or asked to start) falls silent, its
  // fade-out included: an utterance placed a little ahead of what is heard
  // counts as sound to come, so the output is not closed under it.
  int64_t quiet_from() const { return quiet_from_; }

  // Adds the voice, at `level` (0 to 1), to the next samples of `out`, which
  // start at position(); advances position() by their number.
  void mix_into(std::span<int16_t> out, float level);
  // Samples rendered so far; the speaker voice's position moves with it.
  int64_t position() const { return position_; }
  // Starts afresh at `position` with nothing to say.
  void restart_at(int64_t position);

 private:
  struct Clip {
    std::shared_ptr<const std::vector<int16_t>> samples;
    std::size_t from;  // the recorded sample it starts at
    double step;       // recorded samples per output sample
    int64_t start;     // on the timeline
    int64_t end;       // where the recording runs out
    int64_t cut_at;    // where its fade-out begins
  };
  float sample_of(const Clip& clip, int64_t position) const;
  // Where the clip has run out or faded away.
  int64_t silent_from(const Clip& clip) const;

  int output_rate_;
  int fade_samples_;
  int64_t position_ = 0;
  int64_t quiet_from_ = 0;
  std::vector<Clip> clips_;  // at most a fading one and the one after it
};

}  // namespace wordpal::host_common
