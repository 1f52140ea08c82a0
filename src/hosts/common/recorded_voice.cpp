/*
 * Keeps a short list of clips, each a shared recording with its own start, resampling step and cut
 * point. start and cut only edit clips from position_ on. mix_into walks position_ one output
 * sample at a time, sums every clip under it through interpolation and a fade gain, and drops each
 * clip once it falls silent.
 */
#include "recorded_voice.h"

#include <algorithm>
#include <cmath>

namespace wordpal::host_common {

// A fade of at least one sample keeps the divisions in sample_of from dividing by zero.
RecordedVoice::RecordedVoice(int output_rate, int fade_samples)
    : output_rate_(output_rate), fade_samples_(std::max(1, fade_samples)) {}

void RecordedVoice::restart_at(int64_t position) {
  clips_.clear();
  position_ = quiet_from_ = position;
}

void RecordedVoice::cut(int64_t position) {
  // Clamping to position_ keeps a cut out of samples already mixed, and min keeps any earlier cut.
  position = std::max(position, position_);
  for (Clip& clip : clips_) clip.cut_at = std::min(clip.cut_at, position);
  quiet_from_ = std::min(quiet_from_, position + fade_samples_);
}

int64_t utterance_length(const Utterance& utterance, int output_rate) {
  if (!utterance.samples || utterance.from >= utterance.samples->size() || utterance.rate <= 0)
    return 0;
  // The last output sample that still falls inside the recording.
  const auto left = static_cast<double>(utterance.samples->size() - utterance.from - 1);
  // With 100 recorded samples left from `from`, at 22050 Hz onto 44100 Hz: left is 99, ceil(198) +
  // 1 = 199 output samples.
  return static_cast<int64_t>(std::ceil(left * output_rate / utterance.rate)) + 1;
}

void RecordedVoice::start(const Utterance& utterance, int64_t position) {
  position = std::max(position, position_);
  cut(position);
  if (!utterance.samples || utterance.from >= utterance.samples->size() || utterance.rate <= 0)
    return;
  Clip clip;
  clip.samples = utterance.samples;
  clip.from = utterance.from;
  // For example, 22050 Hz onto 44100 Hz steps 0.5 recorded samples per output sample.
  clip.step = static_cast<double>(utterance.rate) / output_rate_;
  clip.start = position;
  clip.end = position + utterance_length(utterance, output_rate_);
  // INT64_MAX means not cut, so silent_from uses the recording's end.
  clip.cut_at = INT64_MAX;
  quiet_from_ = std::max(quiet_from_, clip.end);
  clips_.push_back(std::move(clip));
}

bool RecordedVoice::sounding(int64_t position) const {
  for (const Clip& clip : clips_) {
    if (clip.start <= position && position < silent_from(clip)) return true;
  }
  return false;
}

int64_t RecordedVoice::silent_from(const Clip& clip) const {
  return clip.cut_at == INT64_MAX ? clip.end : std::min(clip.end, clip.cut_at + fade_samples_);
}

float RecordedVoice::sample_of(const Clip& clip, int64_t position) const {
  const int64_t since = position - clip.start;
  // Linear interpolation between the two recorded samples around it.
  const double at = static_cast<double>(since) * clip.step;
  const auto i = clip.from + static_cast<std::size_t>(at);
  const auto& s = *clip.samples;
  const double frac = at - std::floor(at);
  // Past the recording's last sample the neighbour counts as 0, so the last step tapers toward
  // silence.
  const double next = i + 1 < s.size() ? s[i + 1] : 0.0;
  double value = i < s.size() ? s[i] * (1.0 - frac) + next * frac : 0.0;
  // Fades in over its first samples, out over its last and after a cut: no
  // step, no click, whatever the recording starts and ends with.
  double gain = std::min(1.0, static_cast<double>(since + 1) / fade_samples_);
  gain = std::min(gain, static_cast<double>(clip.end - position) / fade_samples_);
  if (position >= clip.cut_at) {
    // After a cut the gain falls by 1/fade_samples_ per sample and reaches 0 one sample before
    // silent_from.
    gain = std::min(gain, 1.0 - static_cast<double>(position - clip.cut_at + 1) / fade_samples_);
  }
  return static_cast<float>(value * std::max(0.0, gain));
}

void RecordedVoice::mix_into(std::span<int16_t> out, float level) {
  for (int16_t& sample : out) {
    if (!clips_.empty()) {
      float sum = 0.0f;
      for (const Clip& clip : clips_) {
        if (clip.start <= position_ && position_ < clip.end) sum += sample_of(clip, position_);
      }
      const float mixed = static_cast<float>(sample) + sum * level;
      // Clamped to ±32767, so a loud sum saturates rather than wrapping.
      sample = static_cast<int16_t>(std::lround(std::clamp(mixed, -32767.0f, 32767.0f)));
    }
    // Advancing before erasing drops a clip as soon as the next position would be silent.
    ++position_;
    // Clips that have run out or faded away go.
    std::erase_if(clips_, [this](const Clip& clip) { return position_ >= silent_from(clip); });
  }
}

}  // namespace wordpal::host_common
