#pragma once
// The output named "none": nothing is heard, and the timeline is the local
// steady clock, so a run without sound keeps the pace of one with it.

#include <chrono>

#include "note_placement.h"
#include "sound_output.h"

namespace wordpal::host_common {

class SilentOutput final : public SoundOutput {
 public:
  SilentOutput();

  std::string name() const override { return "none"; }
  bool silent() const override { return true; }
  int ms_until_idle() const override { return -1; }
  void close_if_idle() override {}
  Placement play(double pitch_hz, int64_t samples) override;
  int64_t release_point(int64_t end) const override { return placement_.release_point(end); }
  int64_t now() const override;
  int64_t say(const Utterance& utterance, int64_t at) override {
    return at + utterance_length(utterance, kSampleRate);
  }
  void cut_voice(int64_t) override {}
  bool voice_sounding() const override { return false; }
  void set_levels(MixLevels) override {}

  // The rules of a silent timeline, also for an output that has lost its
  // device: a note asked for within 50 ms of the last one's end joins it.
  static PlacementRules rules();

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  NotePlacement placement_;
};

// Samples of `rate` per second on the steady clock since `since`.
int64_t samples_since(std::chrono::steady_clock::time_point since, int rate);

}  // namespace wordpal::host_common
