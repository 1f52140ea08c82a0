/*
 * Gives a silent output whose timeline is the steady clock since construction, counted in samples
 * at kSampleRate; its NotePlacement reads that clock through now(), and play() reports where each
 * note landed.
 */
#include "silent_output.h"

namespace wordpal::host_common {

int64_t samples_since(std::chrono::steady_clock::time_point since, int rate) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - since);
  // Microseconds times rate, over a million: 1.5 s at 48000 gives 72000 samples.
  return elapsed.count() * rate / 1'000'000;
}

PlacementRules SilentOutput::rules() {
  PlacementRules rules;
  rules.timeline = Timeline::Silent;
  // 48000 / 20 is 2400 samples, the 50 ms join window.
  rules.join = kSampleRate / 20;
  return rules;
}

SilentOutput::SilentOutput() : placement_(rules(), [this] { return now(); }) {}

int64_t SilentOutput::now() const { return samples_since(start_, kSampleRate); }

SoundOutput::Placement SilentOutput::play(double /*pitch_hz*/, int64_t samples) {
  const auto placed = placement_.place(samples);
  return {placed.start, placed.end};
}

}  // namespace wordpal::host_common
