#include "square_wave.h"

#include <cmath>
#include <numbers>

namespace wordpal::host_common {
namespace {

// Cut-off of the band limit in cycles per sample (0.40 is 19.2 kHz at
// 48 kHz) and the Kaiser window's shape: aliases land 80 dB down.
constexpr double kCutoff = 0.40;
constexpr double kKaiserBeta = 8.0;

double bessel_i0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

std::vector<float> make_step() {
  const int points = 2 * SquareWave::kHalfWidth * kStepOversampling + 1;
  std::vector<double> impulse(points);
  for (int i = 0; i < points; ++i) {
    const double x = -SquareWave::kHalfWidth + static_cast<double>(i) / kStepOversampling;
    const double arg = 2.0 * kCutoff * x;
    const double sinc =
        x == 0.0 ? 1.0 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
    const double r = x / SquareWave::kHalfWidth;
    const double window =
        bessel_i0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / bessel_i0(kKaiserBeta);
    impulse[i] = sinc * window;
  }
  // The step is the running integral of the impulse, scaled to end at 1.
  std::vector<double> step(points, 0.0);
  for (int i = 1; i < points; ++i) step[i] = step[i - 1] + 0.5 * (impulse[i - 1] + impulse[i]);
  std::vector<float> out(points);
  for (int i = 0; i < points; ++i) out[i] = static_cast<float>(step[i] / step[points - 1]);
  return out;
}

// The band-limited step at x samples after the edge, for x in [-W, W].
float step_at(const std::vector<float>& table, double x) {
  const double pos = (x + SquareWave::kHalfWidth) * kStepOversampling;
  if (pos <= 0.0) return 0.0f;
  const auto i = static_cast<std::size_t>(pos);
  if (i + 1 >= table.size()) return 1.0f;
  const auto frac = static_cast<float>(pos - static_cast<double>(i));
  return table[i] + (table[i + 1] - table[i]) * frac;
}

}  // namespace

const std::vector<float>& band_limited_step() {
  static const std::vector<float> table = make_step();
  return table;
}

SquareWave::SquareWave() {
  (void)band_limited_step();  // built here, not in the audio callback
  reset();
}

void SquareWave::reset() {
  phase_ = 0.0;
  level_ = 1.0f;
  naive_.fill(level_);
  correction_.fill(0.0f);
}

void SquareWave::add_edge(double fraction_late, float step) {
  // The edge lies `fraction_late` of a sample before sample n_. Samples from
  // n_ - W on have not been sent out yet; each gets the difference between
  // the band-limited step and the ideal one at its distance from the edge.
  const auto& table = band_limited_step();
  for (int k = 0; k < 2 * kHalfWidth; ++k) {
    const int64_t m = n_ - kHalfWidth + k;
    const double x = static_cast<double>(k - kHalfWidth) + fraction_late;
    const float ideal = x >= 0.0 ? 1.0f : 0.0f;
    correction_[static_cast<std::size_t>(m & (kRing - 1))] += step * (step_at(table, x) - ideal);
  }
}

float SquareWave::next() {
  const double before = phase_;
  phase_ += increment_;
  if (increment_ > 0.0) {
    if (before < 0.5 && phase_ >= 0.5) {
      add_edge((phase_ - 0.5) / increment_, -2.0f * level_);
      level_ = -level_;
    }
    if (phase_ >= 1.0) {
      phase_ -= 1.0;
      add_edge(phase_ / increment_, -2.0f * level_);
      level_ = -level_;
    }
  }
  naive_[static_cast<std::size_t>(n_ & (kRing - 1))] = level_;
  const auto out = static_cast<std::size_t>((n_ - kDelay) & (kRing - 1));
  const float sample = naive_[out] + correction_[out];
  correction_[out] = 0.0f;
  ++n_;
  return sample;
}

}  // namespace wordpal::host_common
