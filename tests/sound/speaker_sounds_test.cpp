// The tone primitive and the three signal sounds, as the host hears them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/program.h"
#include "sound/speaker_sounds.h"
#include "kit/machine.h"

namespace wordpal::test {
namespace {

// One tone as the fake host recorded it, compared field by field through the defaulted ==.
struct Heard {
  uint16_t frequency, divisor, units;
  bool operator==(const Heard&) const = default;
};

std::vector<Heard> heard(const FakeHost& host) {
  std::vector<Heard> out;
  for (const auto& t : host.tones) out.push_back({t.frequency, t.divisor, t.units});
  return out;
}

// Lets gtest print a Heard in failure messages; gtest finds it by argument lookup in this
// namespace.
void PrintTo(const Heard& h, std::ostream* os) {
  *os << h.frequency << " Hz (divisor " << h.divisor << ") for " << h.units;
}

TEST(PlayTone, ProgramsTheDivisorAndLastsItsUnits) {
  Machine m;
  play_tone(m.program, 880, 50);
  // The expected divisors are 1193180 divided by the frequency, rounded down: 1193180/880 is
  // 1355.9, so 1355. The 50 units move the host clock 500,000 microseconds, which is 10,000 per
  // unit.
  EXPECT_EQ(heard(m.host), (std::vector<Heard>{{880, 1355, 50}}));
  EXPECT_EQ(m.host.now_us, 500'000);
}

TEST(PlayTone, PlaysWhateverTheSwitchSays) {
  Machine m;
  // The signal sounds treat this value as off, but play_tone still plays through it.
  m.state.sound_on = -1;
  play_tone(m.program, 622, 3);
  EXPECT_EQ(heard(m.host), (std::vector<Heard>{{622, 1918, 3}}));
}

TEST(PlayTone, ARestIsASoundAboveHearingThatTakesItsFullTime) {
  Machine m;
  play_tone(m.program, REST_NOTE, 7);
  // The host is asked for 33 kHz for 7 units: it plays that as silence.
  EXPECT_EQ(heard(m.host), (std::vector<Heard>{{REST_NOTE, 36, 7}}));
  EXPECT_EQ(m.host.now_us, 70'000);
}

TEST(SignalSounds, NotesWhenTheSoundIsOn) {
  struct Case {
    std::string name;
    void (*play)(Program&);
    std::vector<Heard> notes;
    int64_t units;
  };
  // The units column is the sum of the notes: sound_give_up is three times 20 plus 2, then 176,
  // which gives 242.
  const Case cases[] = {
      {"beep_bad_key", &beep_bad_key, {{880, 1355, 50}}, 50},
      {"sound_wrong", &sound_wrong, {{50, 23863, 50}}, 50},
      {"sound_give_up",
       &sound_give_up,
       {{784, 1521, 20},
        {REST_NOTE, 36, 2},
        {784, 1521, 20},
        {REST_NOTE, 36, 2},
        {784, 1521, 20},
        {REST_NOTE, 36, 2},
        {622, 1918, 176}},
       242},
  };
  for (const Case& c : cases) {
    Machine m;
    c.play(m.program);
    EXPECT_EQ(heard(m.host), c.notes) << c.name;
    EXPECT_EQ(m.host.total_tone_units(), c.units) << c.name;
    EXPECT_EQ(m.host.now_us, c.units * 10'000) << c.name;
  }
}

TEST(SignalSounds, SilentAndTakingNoTimeUnlessTheSwitchIsExactlyOn) {
  // The values -1, 0 and 2 all count as off, and each of the three sounds must then record no
  // tone, no trace event and no passing time.
  for (int16_t off : {int16_t(-1), int16_t(0), int16_t(2)}) {
    for (auto play : {&beep_bad_key, &sound_wrong, &sound_give_up}) {
      Machine m;
      m.state.sound_on = off;
      play(m.program);
      EXPECT_TRUE(m.host.tones.empty()) << off;
      EXPECT_EQ(m.host.count<trace::Tone>(), 0u) << off;
      EXPECT_EQ(m.host.now_us, 0) << off;
    }
  }
}

}  // namespace
}  // namespace wordpal::test
