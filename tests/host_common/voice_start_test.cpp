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
  for (int i = 0; i < silent_ms * 16; ++i)
    samples->push_back(static_cast<int16_t>(i % 2 ? 90 : -90));
  for (int i = 0; i < loud_ms * 16; ++i)
    samples->push_back(static_cast<int16_t>(i % 8 < 4 ? 9000 : -9000));
  return {samples, 16000};
}

TEST(VoiceStart, ALateStartShortensLeadingSilenceToTheFadeIn) {
  struct Row {
    std::string what;
    int silent_ms;
    double asked_ms, earliest_ms, quiet_from_ms;
    double start_ms;   // expected on the timeline
    std::size_t from;  // expected: the recorded sample it starts at
  };
  const std::vector<Row> rows = {
      {"on time (a pause after the one before): whole", 15, 100, 90, 0, 100, 0},
      {"a lead late: its 15 ms of silence down to 5", 15, 100, 108, 0, 108, 10 * 16},
      {"long late (a stream reopening): the same", 15, 100, 400, 0, 400, 10 * 16},
      {"the voice before falls quiet just then: the same", 15, 100, 108, 108, 108, 10 * 16},
      {"replacing one still sounding (fading out): whole", 15, 100, 108, 113, 108, 0},
      {"silence no longer than the fade-in: whole", 5, 100, 130, 0, 130, 0},
      {"no silence at all: whole", 0, 100, 130, 0, 130, 0},
  };
  for (const Row& row : rows) {
    const auto start = start_voice(
        recording(row.silent_ms), static_cast<int64_t>(row.asked_ms * 48),
        static_cast<int64_t>(row.earliest_ms * 48), static_cast<int64_t>(row.quiet_from_ms * 48));
    EXPECT_EQ(start.at, static_cast<int64_t>(row.start_ms * 48)) << row.what;
    EXPECT_EQ(start.utterance.from, row.from) << row.what;
  }
}

// Where the sound starts: the first sample at -45 dBFS (184) or louder, of
// either sign, from the sample the utterance already starts at.
TEST(VoiceStart, TheSoundStartsAtTheFirstSampleAtTheQuietLevel) {
  struct Row {
    std::string what;
    int16_t lead;      // every sample of 15 ms before the loud stretch
    std::size_t from;  // where the utterance starts already
    std::size_t want;  // where it starts a lead late
  };
  const std::vector<Row> rows = {
      {"just below the level: silence, down to 5 ms", 183, 0, 10 * 16},
      {"just below, negative: silence", -183, 0, 10 * 16},
      {"at the level: sound, whole", 184, 0, 0},
      {"at the level, negative: sound, whole", -184, 0, 0},
      {"started 2 ms in already: still down to 5 ms before the sound", 0, 2 * 16, 10 * 16},
      {"started within the last 5 ms of silence: as it is", 0, 12 * 16, 12 * 16},
  };
  for (const Row& row : rows) {
    auto samples = std::make_shared<std::vector<int16_t>>(15 * 16, row.lead);
    samples->insert(samples->end(), 100 * 16, 9000);
    const Utterance utterance{samples, 16000, row.from};
    const auto start = start_voice(utterance, 100 * 48, 108 * 48, 0);
    EXPECT_EQ(start.at, 108 * 48) << row.what;
    EXPECT_EQ(start.utterance.from, row.want) << row.what;
  }
}

TEST(VoiceStart, AShortenedStartSoundsAsTheRecordingFromTheFadeInOn) {
  // Asked for at 0, possible from 3 or 12 ms: 10 ms of its 15 ms of silence
  // skipped, its first sound 5 ms after its start, and from there it is the
  // recording as rendered from the start, sample for sample.
  const Utterance whole = recording(15);
  Mixer on_time(kRate);
  on_time.say(whole, 0);
  std::vector<int16_t> a(48 * 80);
  on_time.render(a);
  for (int64_t earliest : {48 * 3, 48 * 12}) {
    const auto start = start_voice(whole, 0, earliest, 0);
    Mixer late(kRate);
    late.restart_at(start.at);
    late.say(start.utterance, start.at);
    std::vector<int16_t> b(48 * 60);
    late.render(b);
    for (std::size_t i = 48 * kVoiceKeptSilenceMs; i < b.size(); ++i) {
      ASSERT_NEAR(b[i], a[i + 48 * 10], 2) << "at " << i << " after a start at " << earliest;
    }
  }
}

TEST(VoiceStart, AHeldUtteranceStartsOnceTheOutputPlaysUnlessDropped) {
  HeldUtterance held;
  EXPECT_FALSE(held.take(0)) << "nothing held";

  // Asked for at 1 s; the stream plays from 1.3 s: said then, its silence
  // shortened to the fade-in.
  held.hold(recording(15), 48000);
  EXPECT_TRUE(held.holding());
  const auto start = held.take(48000 + 48 * 300);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->at, 48000 + 48 * 300);
  EXPECT_EQ(start->utterance.from, 10u * 16);
  EXPECT_FALSE(held.take(48000 * 2)) << "taken once only";

  // A newer one replaces it.
  held.hold(recording(15), 48000);
  held.hold(recording(0), 49000);
  const auto newer = held.take(50000);
  ASSERT_TRUE(newer);
  EXPECT_EQ(newer->at, 50000);
  EXPECT_EQ(newer->utterance.samples->size(), 100u * 16);

  // A note or a cut meanwhile: never said.
  held.hold(recording(15), 48000);
  held.drop();
  EXPECT_FALSE(held.holding());
  EXPECT_FALSE(held.take(50000));
}

}  // namespace
}  // namespace wordpal::host_common
