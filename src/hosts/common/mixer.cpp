/*
 * Both voices run on the speaker's sample count. Each render writes the speaker into the buffer,
 * scales it by its level, then adds the voice on top, so the two always advance together.
 */
#include "mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wordpal::host_common {
namespace {

// Where sound meets silence the speaker fades over this much: 1 ms.
int speaker_fade(int sample_rate) { return sample_rate / 1000; }
// At 44100 Hz, integer division gives 44 samples per millisecond, times 5, so 220.
int voice_fade(int sample_rate) { return sample_rate / 1000 * Mixer::kVoiceFadeMs; }

}  // namespace

Mixer::Mixer(int sample_rate)
    : speaker_(sample_rate, speaker_fade(sample_rate)),
      voice_(sample_rate, voice_fade(sample_rate)) {}

void Mixer::schedule_note(int64_t start, int64_t end, double pitch_hz) {
  voice_.cut(start);
  speaker_.schedule(start, end, pitch_hz);
}

void Mixer::restart_at(int64_t position) {
  speaker_.restart_at(position);
  voice_.restart_at(position);
}

void Mixer::advance_to(int64_t position) {
  std::array<int16_t, 1024> scratch;
  // Renders into a throwaway 1024-sample buffer, in chunks of at most that size, only to move both
  // voices' state forward.
  while (this->position() < position) {
    const auto n =
        static_cast<std::size_t>(std::min<int64_t>(scratch.size(), position - this->position()));
    render(std::span(scratch).first(n));
  }
}

void Mixer::render(std::span<int16_t> out) {
  speaker_.render(out);
  if (levels_.speaker != 1.0f) {
    for (int16_t& s : out) s = static_cast<int16_t>(std::lround(s * levels_.speaker));
  }
  voice_.mix_into(out, levels_.voice);
}

}  // namespace wordpal::host_common
