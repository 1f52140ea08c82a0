#include "speaker_voice.h"

#include <algorithm>
#include <cmath>

namespace wordpal::host_common {

SpeakerVoice::SpeakerVoice(int sample_rate, int fade_samples)
    : sample_rate_(sample_rate),
      fade_step_(1.0f / static_cast<float>(std::max(1, fade_samples))),
      fade_samples_(std::max(1, fade_samples)) {}

void SpeakerVoice::schedule(int64_t start, int64_t end, double pitch_hz) {
  start = std::max(start, scheduled_end_);
  if (end <= start) return;
  notes_.push_back({start, end, pitch_hz});
  scheduled_end_ = end;
}

void SpeakerVoice::restart_at(int64_t position) {
  notes_.clear();
  position_ = position;
  scheduled_end_ = position;
  gain_ = 0.0f;
  wave_.reset();
}

float SpeakerVoice::next_sample() {
  const int64_t pos = position_;
  while (!notes_.empty() && notes_.front().end <= pos) notes_.pop_front();
  const Note* note = (!notes_.empty() && notes_.front().start <= pos) ? &notes_.front() : nullptr;
  const bool sounding = note != nullptr && note->pitch > 0.0;

  if (!sounding) {
    // Silence: fade out whatever still sounds (a note that ended without a
    // known follower), then rest the wave so the next note starts clean.
    if (gain_ <= 0.0f) return 0.0f;
    gain_ = std::max(0.0f, gain_ - fade_step_);
    const float s = wave_.next() * gain_;
    if (gain_ <= 0.0f) wave_.reset();
    return s;
  }

  wave_.set_increment(note->pitch / sample_rate_);
  gain_ = std::min(1.0f, gain_ + fade_step_);
  // Fade out inside the note when silence follows it, so the note keeps to
  // its slot; a note followed at once by another sounding note runs on.
  const bool joined = notes_.size() > 1 && notes_[1].start == note->end && notes_[1].pitch > 0.0;
  if (!joined) {
    const auto left = static_cast<float>(note->end - pos) - 0.5f;
    gain_ = std::min(gain_, left / static_cast<float>(fade_samples_));
  }
  return wave_.next() * gain_;
}

void SpeakerVoice::render(std::span<int16_t> out) {
  for (int16_t& sample : out) {
    const float s = next_sample() * kVoiceAmplitude * 32767.0f;
    sample = static_cast<int16_t>(std::lround(std::clamp(s, -32767.0f, 32767.0f)));
    ++position_;
  }
}

}  // namespace wordpal::host_common
