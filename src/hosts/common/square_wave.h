#pragma once
// A band-limited square wave: the PC speaker's tone as a sound card can play
// it without aliasing. Each edge of the ideal square is replaced by a step
// whose spectrum stops short of the Nyquist frequency (a windowed-sinc step,
// added as a correction around the edge), so high notes do not fold back
// into audible whistles. The output runs kDelay samples behind the input.

#include <array>
#include <cstdint>
#include <vector>

namespace wordpal::host_common {

class SquareWave {
 public:
  static constexpr int kHalfWidth = 16;  // samples either side of an edge
  static constexpr int kDelay = kHalfWidth;

  SquareWave();

  // The pitch of the samples to come, in cycles per sample (below 0.5). The
  // phase carries on, so a new note joins the last without a click.
  void set_increment(double cycles_per_sample) { increment_ = cycles_per_sample; }
  // Starts afresh at the rising edge, with nothing of the last note left.
  void reset();
  // The next sample, between about -1.09 and +1.09 (the band limit's ripple).
  float next();

 private:
  void add_edge(double fraction_late, float step);

  static constexpr int kRing = 64;  // a power of two above 2 * kHalfWidth
  double phase_ = 0.0;              // 0 to 1; high for the first half
  double increment_ = 0.0;
  float level_ = 1.0f;
  int64_t n_ = 0;
  std::array<float, kRing> naive_{};
  std::array<float, kRing> correction_{};
};

// The band-limited unit step, sampled kStepOversampling times per sample
// from -kHalfWidth to +kHalfWidth; exposed for tests.
constexpr int kStepOversampling = 64;
const std::vector<float>& band_limited_step();

}  // namespace wordpal::host_common
