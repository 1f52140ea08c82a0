// The mixer's second voice: recorded samples resampled onto the timeline,
// replaced and cut with a fade (no click), silenced by a speaker note, each
// voice at its level.
#include "mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

namespace wordpal::host_common {
namespace {

constexpr int kRate = 48000;

// A steady sine of `hz` and `amplitude`, `seconds` long, recorded at `rate`.
Utterance sine(int rate, double hz, double seconds, double amplitude = 10000) {
  auto samples = std::make_shared<std::vector<int16_t>>();
  for (int i = 0; i < static_cast<int>(rate * seconds); ++i) {
    samples->push_back(
        static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
  }
  return {samples, rate};
}

std::vector<int16_t> render(Mixer& mixer, int samples) {
  std::vector<int16_t> out(static_cast<std::size_t>(samples));
  mixer.render(out);
  return out;
}

// The largest step between neighbouring samples: a click shows as a jump far
// above what the sine itself moves in one sample (about 1300 at 1 kHz).
int largest_step(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int step = 0;
  for (std::size_t i = from + 1; i < to; ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

int peak(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

TEST(Mixer, ARecordingAtAnotherRateKeepsItsPitchAndLength) {
  for (int rate : {8000, 22050, 44100, 48000}) {
    Mixer mixer(kRate);
    mixer.say(sine(rate, 1000, 0.5), 4800);
    const auto out = render(mixer, kRate);
    // Rising zero crossings of the whole utterance: 1 kHz for half a second.
    int ups = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
      if (out[i - 1] < 0 && out[i] >= 0) {
        if (ups++ == 0) first = i;
        last = i;
      }
    }
    EXPECT_NEAR(double(ups - 1) * kRate / double(last - first), 1000.0, 2.0) << rate;
    EXPECT_NEAR(double(last - 4800), 0.5 * kRate, 100) << rate;
    EXPECT_EQ(peak(out, 0, 4800), 0) << "nothing before it starts, " << rate;
    EXPECT_LT(largest_step(out, 0, out.size()), 1400) << rate;
  }
}

TEST(Mixer, ReplacingOrCuttingTheVoiceFadesWithoutAClick) {
  Mixer mixer(kRate);
  mixer.say(sine(kRate, 1000, 2.0), 0);
  mixer.say(sine(kRate, 700, 2.0, 12000), 12345);  // mid-cycle of the first
  mixer.cut_voice(30000);
  const auto out = render(mixer, 40000);
  EXPECT_LT(largest_step(out, 0, out.size()), 1500);
  EXPECT_GT(peak(out, 20000, 29000), 11000) << "the second utterance speaks";
  const int fade = kRate / 1000 * Mixer::kVoiceFadeMs;
  EXPECT_EQ(peak(out, 30000 + fade, out.size()), 0) << "silent after the cut's fade";
}

TEST(Mixer, VoiceSoundingFollowsStartEndAndCut) {
  Mixer mixer(kRate);
  EXPECT_FALSE(mixer.voice_sounding(0));
  mixer.say(sine(kRate, 500, 0.1), 1000);  // 4800 samples
  EXPECT_FALSE(mixer.voice_sounding(999));
  EXPECT_TRUE(mixer.voice_sounding(1000));
  EXPECT_TRUE(mixer.voice_sounding(5700));
  EXPECT_FALSE(mixer.voice_sounding(5900));
  mixer.cut_voice(3000);
  EXPECT_TRUE(mixer.voice_sounding(3000)) << "fading";
  EXPECT_FALSE(mixer.voice_sounding(3000 + kRate / 1000 * Mixer::kVoiceFadeMs));
}

// An output counts its idle time from where the voice falls silent, which
// may be ahead of what is rendered: an utterance placed a few milliseconds
// ahead must not let the output close under it.
TEST(Mixer, VoiceQuietFromIsWhereTheLastUtteranceEnds) {
  Mixer mixer(kRate);
  mixer.restart_at(500);
  EXPECT_EQ(mixer.voice_quiet_from(), 500);
  const auto clip = sine(kRate, 500, 0.1);  // 4800 samples
  mixer.say(clip, 1000);
  EXPECT_GE(mixer.voice_quiet_from(), 5800);
  EXPECT_LE(mixer.voice_quiet_from(), 5801);
  mixer.cut_voice(3000);
  EXPECT_EQ(mixer.voice_quiet_from(), 3000 + kRate / 1000 * Mixer::kVoiceFadeMs);
  mixer.say(clip, 4000);  // replaces: silent after the new one
  EXPECT_GE(mixer.voice_quiet_from(), 8800);
  render(mixer, 20000);
  EXPECT_GE(mixer.voice_quiet_from(), 8800) << "rendering past it keeps where it was";
}

TEST(Mixer, ASpeakerNoteCutsTheVoiceAndBothHaveLevels) {
  Mixer mixer(kRate);
  mixer.say(sine(kRate, 300, 1.0), 0);
  mixer.schedule_note(24000, 28800, 880.0);
  const auto out = render(mixer, 30000);
  EXPECT_FALSE(mixer.voice_sounding(24000 + kRate / 1000 * Mixer::kVoiceFadeMs));
  EXPECT_GT(peak(out, 10000, 20000), 9000);

  // The same at half the voice's level and a quarter of the speaker's.
  Mixer quieter(kRate);
  quieter.set_levels({0.25f, 0.5f});
  quieter.say(sine(kRate, 300, 1.0), 0);
  quieter.schedule_note(24000, 28800, 880.0);
  const auto soft = render(quieter, 30000);
  EXPECT_NEAR(peak(soft, 10000, 20000), peak(out, 10000, 20000) / 2, 2);
  EXPECT_NEAR(peak(soft, 25000, 28000), peak(out, 25000, 28000) / 4, 2);
}

TEST(Mixer, WithNothingSaidTheSpeakerIsRenderedAsByItself) {
  Mixer mixer(kRate);
  SpeakerVoice alone(kRate, kRate / 1000);
  mixer.schedule_note(100, 5000, 440.0);
  mixer.schedule_note(5000, 9000, 0.0);
  mixer.schedule_note(9000, 12000, 660.0);
  alone.schedule(100, 5000, 440.0);
  alone.schedule(5000, 9000, 0.0);
  alone.schedule(9000, 12000, 660.0);
  std::vector<int16_t> expected(13000);
  alone.render(expected);
  EXPECT_EQ(render(mixer, 13000), expected);
}

TEST(Mixer, AdvancingGivesTheSameMixAsRendering) {
  Mixer a(kRate), b(kRate);
  for (Mixer* m : {&a, &b}) {
    m->say(sine(kRate, 400, 0.5), 100);
    m->schedule_note(20000, 30000, 523.0);
  }
  render(a, 15000);
  b.advance_to(15000);
  EXPECT_EQ(b.position(), 15000);
  EXPECT_EQ(render(a, 20000), render(b, 20000));
}

}  // namespace
}  // namespace wordpal::host_common
