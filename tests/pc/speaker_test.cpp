// Timer divisors for the speaker and the pitches they sound.
#include <gtest/gtest.h>

#include "speaker.h"

namespace wordpal::pc {
namespace {

TEST(PitDivisor, QuotientOfTheTimerClockWithTheFractionDropped) {
  struct Case {
    uint16_t frequency, divisor;
  };
  const Case cases[] = {
      {880, 1355}, {50, 23863}, {32767, 36},          {622, 1918}, {784, 1521},
      {19, 62798}, {65535, 18}, {18, 66287 & 0xFFFF},  // too low: the high bits are lost
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(pit_divisor(c.frequency), c.divisor) << c.frequency;
}

TEST(PitPitch, NeverBelowTheFrequencyAsked) {
  EXPECT_NEAR(pit_pitch(1355), 880.58, 0.01);
  EXPECT_NEAR(pit_pitch(36), 33143.89, 0.01);
  EXPECT_NEAR(pit_pitch(0), 1193180.0 / 65536.0, 1e-9);
  EXPECT_GT(pit_pitch(pit_divisor(32767)), kHighestAudibleHz);  // the rest note is silence
  for (uint16_t f = 19; f < 20000; f += 7) ASSERT_GE(pit_pitch(pit_divisor(f)), f);
}

}  // namespace
}  // namespace wordpal::pc
