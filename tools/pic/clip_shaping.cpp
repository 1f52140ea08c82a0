/*
 * Shapes a mono clip held as unit samples (-1..1): shaped_clip brings it to a target integrated
 * loudness, trims the silence around it with short fades, then brings it to that loudness again.
 * Each loudness step scales the whole clip and passes it through a look-ahead limiter, repeating
 * until the measurement settles. to_unit and to_pcm16 convert between 16-bit and unit scale, and
 * loudness is measured on the 16-bit form through integrated_loudness. wav_file writes a 44-byte
 * header for 16-bit mono PCM, followed by the samples in little-endian order. Every duration is
 * turned into a sample count at the given rate.
 */
#include "clip_shaping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "voice_measure.h"

namespace pic {
namespace {

constexpr double kEdgeDbfs = -50.0;
constexpr double kLeadMs = 12.0;
constexpr double kTailMs = 120.0;
constexpr double kFadeInMs = 3.0;
constexpr double kFadeOutMs = 30.0;
constexpr double kLookaheadMs = 2.0;
constexpr double kAttackMs = 1.0;
constexpr double kReleaseMs = 60.0;

// Rounds to the nearest sample: 2 ms at 48000 Hz gives 96.
std::size_t samples_in(double ms, int rate) {
  return static_cast<std::size_t>(std::lround(ms * rate / 1000.0));
}

// Lowest byte first (little-endian), as WAV needs.
void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void put_tag(std::vector<uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<uint8_t>(c));
}

}  // namespace

std::vector<uint8_t> wav_file(std::span<const int16_t> samples, int rate) {
  // The data size in bytes; the RIFF size written below, 36 + data, is the file length less the 8
  // bytes of "RIFF" and the size field itself.
  const auto data = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + data);
  put_tag(out, "RIFF");
  put_le(out, 36 + data, 4);
  put_tag(out, "WAVEfmt ");
  put_le(out, 16, 4);
  put_le(out, 1, 2);  // PCM
  put_le(out, 1, 2);  // mono
  put_le(out, static_cast<uint32_t>(rate), 4);
  put_le(out, static_cast<uint32_t>(rate) * 2, 4);  // bytes a second
  put_le(out, 2, 2);                                // bytes a frame
  put_le(out, 16, 2);
  put_tag(out, "data");
  put_le(out, data, 4);
  // Going through uint16_t keeps the two's-complement bits, so -1 is written as FF FF.
  for (int16_t s : samples) put_le(out, static_cast<uint16_t>(s), 2);
  return out;
}

std::vector<double> to_unit(std::span<const int16_t> samples) {
  std::vector<double> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(),
                 [](int16_t s) { return s / 32768.0; });
  return out;
}

std::vector<int16_t> to_pcm16(std::span<const double> samples) {
  std::vector<int16_t> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(), [](double s) {
    // 1.0 would give 32768, one past the 16-bit range, and the clamp turns it into 32767.
    return static_cast<int16_t>(std::clamp(std::lround(s * 32768.0), -32768L, 32767L));
  });
  return out;
}

double loudness_of(std::span<const double> samples, int rate) {
  return integrated_loudness(to_pcm16(samples), rate);
}

std::vector<double> limited(std::span<const double> samples, int rate) {
  const std::size_t n = samples.size();
  const std::size_t reach = samples_in(kLookaheadMs, rate);
  // The least gain any sample within `reach` either side needs.
  std::vector<double> window(n, 1.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double level = std::abs(samples[i]);
    if (level <= kPeakCeiling) continue;
    const double need = kPeakCeiling / level;
    const std::size_t from = i > reach ? i - reach : 0;
    const std::size_t to = std::min(n, i + reach + 1);
    for (std::size_t j = from; j < to; ++j) window[j] = std::min(window[j], need);
  }
  // One-pole coefficients, whose time constant in samples is ms × rate / 1000; at 48000 Hz the
  // release constant is 2880 samples.
  const double release = 1.0 - std::exp(-1.0 / (kReleaseMs * rate / 1000.0));
  const double attack = 1.0 - std::exp(-1.0 / (kAttackMs * rate / 1000.0));
  std::vector<double> gain(n, 1.0);
  double level = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    // Forward pass: the gain drops at once to the window and climbs back toward 1 at the release
    // rate, which gives the recovery after a loud stretch.
    level = std::min(window[i], level + (1.0 - level) * release);
    gain[i] = level;
  }
  level = 1.0;
  // Backward pass: the gain can only go lower here, so it starts falling at the attack rate before
  // each drop. No gain ends above its window entry, so no sample passes the ceiling.
  for (std::size_t i = n; i-- > 0;) {
    level = std::min(gain[i], level + (1.0 - level) * attack);
    gain[i] = level;
  }
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = samples[i] * gain[i];
  return out;
}

std::vector<double> at_loudness(std::span<const double> samples, int rate, double lufs) {
  std::vector<double> out(samples.begin(), samples.end());
  // At most 12 rounds. A loudness that is not finite stops the loop before any scaling.
  for (int tries = 0; tries < 12; ++tries) {
    const double now = loudness_of(out, rate);
    if (!std::isfinite(now) || std::abs(now - lufs) < 0.05) break;
    // Decibels to a linear factor: a clip 3 LU too quiet is scaled by 10^(3/20), about 1.41.
    const double gain = std::pow(10.0, (lufs - now) / 20.0);
    for (double& s : out) s *= gain;
    out = limited(out, rate);
  }
  return out;
}

std::vector<double> trimmed(std::span<const double> samples, int rate) {
  // -50 dBFS is 10^(-2.5), about 0.0032 in unit samples.
  const double edge = std::pow(10.0, kEdgeDbfs / 20.0);
  const auto loud = [edge](double s) { return std::abs(s) >= edge; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end()) return {};
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  const std::size_t first_at = static_cast<std::size_t>(first - samples.begin());
  // Converts the reverse iterator's distance into a forward index of the last loud sample.
  const std::size_t last_at =
      samples.size() - 1 - static_cast<std::size_t>(last - samples.rbegin());
  const std::size_t lead = samples_in(kLeadMs, rate);
  // The lead and tail are clamped to the clip, so a sound at the very edge keeps what there is.
  const std::size_t start = first_at > lead ? first_at - lead : 0;
  const std::size_t end = std::min(samples.size(), last_at + 1 + samples_in(kTailMs, rate));
  std::vector<double> out(samples.begin() + static_cast<std::ptrdiff_t>(start),
                          samples.begin() + static_cast<std::ptrdiff_t>(end));
  const std::size_t fade_in = std::min(out.size(), samples_in(kFadeInMs, rate));
  const std::size_t fade_out = std::min(out.size(), samples_in(kFadeOutMs, rate));
  // Both ramps start from 0, so the first and last samples become silent. In a clip shorter than a
  // fade, the fade covers the whole clip, and the two fades can overlap.
  for (std::size_t i = 0; i < fade_in; ++i) out[i] *= static_cast<double>(i) / fade_in;
  for (std::size_t i = 0; i < fade_out; ++i)
    out[out.size() - 1 - i] *= static_cast<double>(i) / fade_out;
  return out;
}

std::vector<double> shaped_clip(std::span<const double> samples, int rate, double lufs) {
  // The final pass restores the loudness that the trimming and fades changed.
  return at_loudness(trimmed(at_loudness(samples, rate, lufs), rate), rate, lufs);
}

}  // namespace pic
