#pragma once
// A clock the test sets reading by reading: the fake host answers each time
// of day asked with the next of a list of times, keeping the last one once
// the list is used up. Times are given as DOS would report them and turned
// into a moment of the day that the PC's tick arithmetic reads back so.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>

#include "kit/built_in_words.h"
#include "state/program.h"
#include "dos_time.h"
#include "pc.h"
#include "kit/fake_host.h"

namespace wordpal::test {

struct ClockReading {
  int minutes;
  int hundredths;
  int seconds = -1;  // any
};

// The start of a DOS tick that reads minutes:seconds.hundredths (hour 0 or
// later, seconds any when < 0); nothing if no tick in the day does.
inline std::optional<int64_t> moment_reading(ClockReading want) {
  constexpr int64_t kTicksPerDay = 1573040;
  for (int64_t tick = 0; tick < kTicksPerDay; ++tick) {
    // First microsecond of the tick: ceil(tick * 65536e6 / 1193180).
    const int64_t us = (tick * 65'536'000'000 + 1193180 - 1) / 1193180;
    const pc::DosTime t = pc::dos_time_at(us);
    if (t.minutes == want.minutes && t.hundredths == want.hundredths &&
        (want.seconds < 0 || t.seconds == want.seconds)) {
      return us;
    }
  }
  return std::nullopt;
}

class ScriptedClockHost : public FakeHost {
 public:
  std::deque<int64_t> moments;
  int readings = 0;

  int64_t time_of_day_us() override {
    ++readings;
    if (moments.size() > 1) {
      const int64_t t = moments.front();
      moments.pop_front();
      return t;
    }
    return moments.empty() ? now_us : moments.front();
  }
};

// A fresh PC and program state on a scripted clock.
struct ClockedProgram {
  ScriptedClockHost host;
  pc::Pc pc{host, {}};
  ProgramState state;
  Program program{pc, state};

  // Every reading from now on gives these, in order; the last one repeats.
  void read_as(std::initializer_list<ClockReading> readings) {
    host.moments.clear();
    for (ClockReading r : readings) {
      const std::optional<int64_t> us = moment_reading(r);
      ASSERT_TRUE(us.has_value()) << "no tick reads " << r.minutes << " min, " << r.hundredths
                                  << " hundredths";
      host.moments.push_back(*us);
    }
  }

  void order_identity() {
    for (int16_t i = 0; i < built_in_count(); ++i) state.word_order[i] = i;
  }
};

}  // namespace wordpal::test
