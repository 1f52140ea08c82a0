/*
 * Measures a clip's integrated loudness by K-weighting its samples with two biquads, averaging
 * squared output over overlapping blocks and gating them. It also finds where a clip's sound
 * starts, taking the first sample at or above a level threshold. sound_threshold turns a loudness
 * into that level, so callers measure loudness first and pass its result on.
 */
#include "voice_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace pic {
namespace {

// A direct-form biquad with a0 normalised to 1; x1, x2, y1 and y2 carry the last two inputs and
// outputs between calls, so one instance must see the samples in order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two K-weighting stages for any rate, as libebur128 designs them: a
// high shelf of about +4 dB above 1.7 kHz, then a high-pass at 38 Hz.
std::pair<Biquad, Biquad> k_weighting(int rate) {
  const double pi = std::numbers::pi;
  double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
  double k = std::tan(pi * f0 / rate);
  const double vh = std::pow(10.0, gain_db / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  const Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                     (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                     (1.0 - k / q + k * k) / a0};
  f0 = 38.13547087602444;
  q = 0.5003270373238773;
  k = std::tan(pi * f0 / rate);
  a0 = 1.0 + k / q + k * k;
  // The high-pass numerator stays unnormalised at 1, -2, 1; only its feedback terms are divided by
  // a0.
  const Biquad high{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  return {shelf, high};
}

// Zero power maps to -infinity, which the -70 gate then drops; a mean square of 1 gives -0.691.
double lufs(double mean_square) {
  return mean_square > 0 ? -0.691 + 10.0 * std::log10(mean_square)
                         : -std::numeric_limits<double>::infinity();
}

}  // namespace

double integrated_loudness(std::span<const int16_t> samples, int rate) {
  if (samples.empty() || rate <= 0) return -std::numeric_limits<double>::infinity();
  auto [shelf, high] = k_weighting(rate);
  // Running sums of the weighted squares, for the blocks' means.
  std::vector<double> prefix(samples.size() + 1, 0.0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double y = high.step(shelf.step(samples[i] / 32768.0));
    prefix[i + 1] = prefix[i] + y * y;
  }
  // At 48000 Hz a block is 19200 samples and the hop 4800, so neighbouring blocks overlap by three
  // quarters.
  const std::size_t block = static_cast<std::size_t>(0.4 * rate);
  const std::size_t hop = static_cast<std::size_t>(0.1 * rate);
  std::vector<double> powers;
  if (samples.size() < block) {
    powers.push_back(prefix.back() / static_cast<double>(samples.size()));
  } else {
    for (std::size_t i = 0; i + block <= samples.size(); i += hop) {
      powers.push_back((prefix[i + block] - prefix[i]) / static_cast<double>(block));
    }
  }
  std::erase_if(powers, [](double p) { return lufs(p) <= -70.0; });
  if (powers.empty()) return -std::numeric_limits<double>::infinity();
  double sum = 0;
  for (const double p : powers) sum += p;
  // The relative gate sits 10 LU under the mean of the blocks that passed -70; the loudest block
  // is at least that mean, so count below is never zero.
  const double relative_gate = lufs(sum / static_cast<double>(powers.size())) - 10.0;
  double gated = 0;
  std::size_t count = 0;
  for (const double p : powers) {
    if (lufs(p) > relative_gate) {
      gated += p;
      ++count;
    }
  }
  return lufs(gated / static_cast<double>(count));
}

int64_t leading_silence_us(std::span<const int16_t> samples, int rate, int threshold) {
  if (rate <= 0) return 0;
  const auto first = std::find_if(samples.begin(), samples.end(),
                                  [threshold](int16_t s) { return std::abs(int{s}) >= threshold; });
  // When no sample reaches the threshold, first is the end, so 4800 samples at 48000 Hz give
  // 100000.
  return static_cast<int64_t>(first - samples.begin()) * 1'000'000 / rate;
}

int sound_threshold(double lufs_level, double below_lu) {
  if (!std::isfinite(lufs_level)) return 1;
  // Example: -20 LUFS with 30 LU below is -50 dB of full scale, 32768 times 10^-2.5, about 103.
  const double level = 32768.0 * std::pow(10.0, (lufs_level - below_lu) / 20.0);
  return static_cast<int>(std::clamp(level, 1.0, 32767.0));
}

}  // namespace pic
