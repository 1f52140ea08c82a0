// The speaker's notes as the sound card gets them: pitch, length, joins and
// silences, measured on the samples themselves.
#include "speaker_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "speaker.h"

namespace wordpal::host_common {
namespace {

constexpr int kRate = 48000;
constexpr int kUnit = kRate / 100;  // one duration unit, 10 ms
constexpr int kFade = kRate / 1000;

std::vector<int16_t> render(SpeakerVoice& voice, int samples) {
  std::vector<int16_t> out(static_cast<std::size_t>(samples));
  // In uneven slices, as a sound card asks.
  std::size_t at = 0;
  for (std::size_t slice = 317; at < out.size(); slice = slice * 7 % 1000 + 1) {
    const std::size_t n = std::min(slice, out.size() - at);
    voice.render(std::span(out).subspan(at, n));
    at += n;
  }
  return out;
}

// Frequency from rising zero crossings between two sample positions.
double pitch(const std::vector<int16_t>& s, int from, int to) {
  std::vector<double> ups;
  for (int i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ups.push_back(i - 1 + double(-s[i - 1]) / (s[i] - s[i - 1]));
  }
  if (ups.size() < 2) return 0.0;
  return (ups.size() - 1) * double(kRate) / (ups.back() - ups.front());
}

int peak(const std::vector<int16_t>& s, int from, int to) {
  int p = 0;
  for (int i = from; i < to; ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

// The longest run of samples quieter than a tenth of full voice.
int longest_quiet(const std::vector<int16_t>& s, int from, int to) {
  const int quiet = static_cast<int>(kVoiceAmplitude * 32767 / 10);
  int run = 0, longest = 0;
  for (int i = from; i < to; ++i) {
    run = std::abs(int(s[i])) < quiet ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(SpeakerVoice, NotesSoundAtTheTimersPitchForTheirExactLength) {
  SpeakerVoice voice(kRate, kFade);
  const uint16_t freqs[] = {50, 196, 480, 784, 880, 2000, 5000};
  int64_t at = 100;
  std::vector<std::pair<int64_t, double>> starts;
  for (uint16_t f : freqs) {
    const double want = pc::pit_pitch(pc::pit_divisor(f));
    voice.schedule(at, at + 20 * kUnit, want);
    starts.emplace_back(at, want);
    at += 20 * kUnit;
  }
  const auto s = render(voice, static_cast<int>(at) + kUnit);
  for (const auto& [start, want] : starts) {
    const double got = pitch(s, int(start) + kFade, int(start) + 20 * kUnit - kFade);
    EXPECT_NEAR(got, want, want * 0.002) << want;
  }
  // Back to back: the sound never drops out between them.
  EXPECT_LE(longest_quiet(s, 100 + 2 * kFade, int(at) - 2 * kFade), 6);
  // Silent before the first note and after the last.
  EXPECT_EQ(peak(s, 0, 100), 0);
  EXPECT_EQ(peak(s, int(at) + SquareWave::kDelay + 2, int(at) + kUnit), 0);
  EXPECT_EQ(voice.position(), at + kUnit);
}

TEST(SpeakerVoice, RestsAndNotesAboveHearingAreSilentButKeepTheirLength) {
  SpeakerVoice voice(kRate, kFade);
  voice.schedule(0, 10 * kUnit, 600.0);
  voice.schedule(10 * kUnit, 12 * kUnit, 0.0);  // a rest of 2 units
  voice.schedule(12 * kUnit, 22 * kUnit, 600.0);
  EXPECT_EQ(voice.scheduled_end(), 22 * kUnit);
  const auto s = render(voice, 23 * kUnit);
  EXPECT_EQ(peak(s, 10 * kUnit + SquareWave::kDelay + 1, 12 * kUnit), 0);
  EXPECT_GT(peak(s, 12 * kUnit + kFade + SquareWave::kDelay, 13 * kUnit), 7000);
  EXPECT_GT(peak(s, 10 * kUnit - 3 * kFade, 10 * kUnit - kFade), 7000);
}

TEST(SpeakerVoice, SoundMeetsSilenceWithoutAClick) {
  SpeakerVoice voice(kRate, kFade);
  voice.schedule(0, 5 * kUnit, 440.0);
  const auto s = render(voice, 6 * kUnit);
  // The first and last samples of the note rise and fall through the fade.
  EXPECT_LT(std::abs(int(s[0])), 1000);
  EXPECT_LT(std::abs(int(s[5 * kUnit - 1])), 1000);
  for (int i = 1; i < 6 * kUnit; ++i) {
    ASSERT_LT(std::abs(s[i] - s[i - 1]), 16000) << i;  // no jump from silence to full voice
  }
}

// Goertzel power at one frequency.
double power_at(const std::vector<int16_t>& s, int from, int to, double hz) {
  const double w = 2 * std::numbers::pi * hz / kRate;
  double s1 = 0, s2 = 0;
  for (int i = from; i < to; ++i) {
    const double s0 = s[i] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

TEST(SpeakerVoice, HighNotesDoNotFoldBackIntoWhistles) {
  // 14 kHz: its third harmonic, 42 kHz, would alias to 6 kHz if sampled
  // naively.
  SpeakerVoice voice(kRate, kFade);
  const double f = pc::pit_pitch(pc::pit_divisor(14000));
  voice.schedule(0, kRate, f);
  const auto s = render(voice, kRate);
  const double fundamental = power_at(s, 4800, 43200, f);
  const double alias = power_at(s, 4800, 43200, kRate - 3 * f);
  EXPECT_LT(10 * std::log10(alias / fundamental), -50.0);
}

}  // namespace
}  // namespace wordpal::host_common
