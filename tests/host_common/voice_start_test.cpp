// Where an utterance starts when the output cannot sound it where it was
// asked for: how much of its own leading silence it skips, and one asked for
// while the output's stream is still opening, held until it plays.
#include "voice_start.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mixer.h"

namespace wordpal::host_common {
namespace {

constexpr int kRate = 48000;

// A 16 kHz recording: `silent_ms` of near-silence (below -45 dBFS), then a
// loud stretch.
Utterance recording(int silent_ms, int loud_ms = 100) {
  auto samples = std::make_shared<std::vector<int16_t>>();
  for (int i = 0; i < silent_ms * 16; ++i) samples->push_back(static_cast<int16_t>(i % 2 ? 90 : -90));
  for (int i = 0; i < loud_ms * 16; ++i) samples->push_back(static_cast<int16_t>(i % 8 < 4 ? 9000 : -9000));
  return {samples, 16000};
}

TEST(VoiceStart, ALateStartSkipsLeadingSilenceDownToTheFadeIn) {
  struct Row {
    std::string what;
    int silent_ms;
    double asked_ms, earliest_ms;
    double start_ms;       // expected on the timeline
    std::size_t from;      // expected: the recorded sample it starts at
  };
  const std::vector<Row> rows = {
      {"on time: whole", 15, 100, 90, 100, 0},
      {"8 ms late: 8 ms of its silence skipped", 15, 100, 108, 108, 8 * 16},
      {"later than its silence: all but the fade-in's 5 ms", 15, 100, 200, 200, 10 * 16},
      {"silence no longer than the fade-in: whole", 5, 100, 130, 130, 0},
      {"no silence at all: whole", 0, 100, 130, 130, 0},
  };
  for (const Row& row : rows) {
    const auto start = start_voice(recording(row.silent_ms), static_cast<int64_t>(row.asked_ms * 48),
                                   static_cast<int64_t>(row.earliest_ms * 48), kRate);
    EXPECT_EQ(start.at, static_cast<int64_t>(row.start_ms * 48)) << row.what;
    EXPECT_EQ(start.utterance.from, row.from) << row.what;
  }
}

TEST(VoiceStart, ASkippedStartSoundsAsTheWholeRecordingWouldHaveOnlyLater) {
  // Asked for at 0, heard from 12 ms: its 15 ms of silence shortened by the
  // 10 ms it can spare, so its first sound comes 2 ms after it would have.
  const Utterance whole = recording(15);
  const auto start = start_voice(whole, 0, 48 * 12, kRate);
  Mixer on_time(kRate), late(kRate);
  on_time.say(whole, 0);
  late.restart_at(start.at);
  late.say(start.utterance, start.at);
  std::vector<int16_t> a(48 * 80), b(48 * 60);
  on_time.render(a);
  late.render(b);
  const std::size_t later_by = 48 * 2;
  // Past its fade-in, sample for sample.
  for (std::size_t i = 48 * kVoiceKeptSilenceMs; i < b.size(); ++i) {
    ASSERT_NEAR(b[i], a[i + 48 * 12 - later_by], 2) << "at " << i << " after its start";
  }
}

TEST(VoiceStart, AHeldUtteranceStartsOnceTheOutputPlaysUnlessDropped) {
  HeldUtterance held;
  EXPECT_FALSE(held.take(0, kRate)) << "nothing held";

  // Asked for at 1 s; the stream plays from 1.3 s: said then, its silence
  // skipped down to the fade-in.
  held.hold(recording(15), 48000);
  EXPECT_TRUE(held.holding());
  const auto start = held.take(48000 + 48 * 300, kRate);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->at, 48000 + 48 * 300);
  EXPECT_EQ(start->utterance.from, 10u * 16);
  EXPECT_FALSE(held.take(48000 * 2, kRate)) << "taken once only";

  // A newer one replaces it.
  held.hold(recording(15), 48000);
  held.hold(recording(0), 49000);
  const auto newer = held.take(50000, kRate);
  ASSERT_TRUE(newer);
  EXPECT_EQ(newer->at, 50000);
  EXPECT_EQ(newer->utterance.samples->size(), 100u * 16);

  // A note or a cut meanwhile: never said.
  held.hold(recording(15), 48000);
  held.drop();
  EXPECT_FALSE(held.holding());
  EXPECT_FALSE(held.take(50000, kRate));
}

}  // namespace
}  // namespace wordpal::host_common
