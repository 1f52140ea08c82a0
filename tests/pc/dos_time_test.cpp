// The DOS time of day from timer ticks.
#include <gtest/gtest.h>

#include "dos_time.h"

namespace wordpal::pc {
namespace {

constexpr int64_t kSecond = 1'000'000;

TEST(DosTime, InstantsReadAsDosReadsThem) {
  struct Case {
    int64_t t;
    int h, m, s, cs;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {54'925, 0, 0, 0, 0},  // just before the first tick
      {54'926, 0, 0, 0, 5},  // first tick: 5 hundredths at once
      {109'851, 0, 0, 0, 10},
      {1 * kSecond, 0, 0, 0, 98},
      {60 * kSecond, 0, 0, 59, 97},
      {3'723'450'000, 1, 2, 3, 39},
      {12 * 3600 * kSecond, 11, 59, 59, 99},  // noon is still a tick away
      {kMicrosPerDay - 1, 23, 59, 59, 99},
      {kMicrosPerDay, 0, 0, 0, 0},  // midnight starts again
      {kMicrosPerDay + 1 * kSecond, 0, 0, 0, 98},
      {5 * kMicrosPerDay + 54'926, 0, 0, 0, 5},
      {-1, 23, 59, 59, 99},  // before midnight
      {-kMicrosPerDay - 1, 23, 59, 59, 99},
  };
  for (const Case& c : cases) {
    const DosTime d = dos_time_at(c.t);
    EXPECT_EQ(d.hours, c.h) << c.t;
    EXPECT_EQ(d.minutes, c.m) << c.t;
    EXPECT_EQ(d.seconds, c.s) << c.t;
    EXPECT_EQ(d.hundredths, c.cs) << c.t;
  }
}

int total_hundredths(const DosTime& d) {
  return ((d.hours * 60 + d.minutes) * 60 + d.seconds) * 100 + d.hundredths;
}

TEST(DosTime, HundredthsStepBy5Or6) {
  // Every millisecond of two minutes around 13:37, and around midnight.
  for (int64_t start : {int64_t{13 * 3600 + 37 * 60} * kSecond, kMicrosPerDay - 60 * kSecond}) {
    int last = total_hundredths(dos_time_at(start));
    int changes = 0;
    for (int64_t t = start; t < start + 120 * kSecond; t += 1000) {
      const int now = total_hundredths(dos_time_at(t));
      if (now == last) continue;
      // Past midnight the count starts again from 0, a step of 1 from .99.
      const int step = now == 0 ? 0 : now - last;
      ASSERT_TRUE(step == 5 || step == 6 || (step == 0 && last == 8'639'999))
          << "at " << t << " step " << step;
      last = now;
      ++changes;
    }
    EXPECT_NEAR(changes, 120 * 18.2, 2);
  }
}

}  // namespace
}  // namespace wordpal::pc
