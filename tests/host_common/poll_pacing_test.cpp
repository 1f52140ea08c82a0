// The keyboard polls' cost, owed and slept off: when a sleep is due, how long
// each sleep asks for, and what a waiting key or an overshot sleep leaves
// owed. Slices at the hosts' own sizes (1 s on the desktop, 50 ms in the page).
#include "poll_pacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

constexpr int64_t kDesktopSlice = 1'000'000;
constexpr int64_t kPageSlice = 50'000;

TEST(PollPacing, ASleepIsDueOnceAWholeSliceIsOwed) {
  struct Row {
    std::string what;
    int64_t slice;
    std::vector<int64_t> polls;  // each poll's cost
    bool due;                    // after the last
    int64_t owed;
  };
  const std::vector<Row> rows = {
      {"one poll short of the slice", kDesktopSlice, {999'999}, false, 999'999},
      {"exactly the slice", kDesktopSlice, {999'999, 1}, true, 1'000'000},
      {"past the slice", kPageSlice, {30'000, 30'000}, true, 60'000},
      {"many small polls just short", kPageSlice, std::vector<int64_t>(49, 1'000), false, 49'000},
      {"many small polls reaching it", kPageSlice, std::vector<int64_t>(50, 1'000), true, 50'000},
  };
  for (const Row& r : rows) {
    PollPacing pacing(r.slice);
    bool due = false;
    for (const int64_t us : r.polls) due = pacing.charge(us);
    EXPECT_EQ(due, r.due) << r.what;
    EXPECT_EQ(pacing.owed_us(), r.owed) << r.what;
    EXPECT_EQ(pacing.slice_us(), r.slice) << r.what;
  }
}

TEST(PollPacing, SleepsOffWhatIsOwedUnlessAKeyWaits) {
  struct Row {
    std::string what;
    int64_t owed;
    int64_t keep;
    std::vector<int64_t> slept;  // what each sleep really takes (-1: all it was asked)
    int key_after_sleeps;        // a key comes after this many sleeps (-1: never)
    std::vector<int64_t> asked;  // what each sleep was asked for
    int64_t left;                // owed afterwards
  };
  const std::vector<Row> rows = {
      {"a whole slice in one sleep", kDesktopSlice, kDesktopSlice, {-1}, -1, {1'000'000}, 0},
      {"woken early by another event before a wait (keep 1): sleeps on for the rest",
       kDesktopSlice,
       1,
       {300'000, -1},
       -1,
       {1'000'000, 700'000},
       0},
      {"a key already waiting: no sleep at all, nothing owed",
       kDesktopSlice,
       kDesktopSlice,
       {},
       0,
       {},
       0},
      {"a key during the sleep: no second sleep, nothing owed",
       kPageSlice,
       kPageSlice,
       {20'000},
       1,
       {50'000},
       0},
      {"an overshot sleep is not paid back", kPageSlice, kPageSlice, {80'000}, -1, {50'000}, 0},
      {"less than keep owed: left owed, no sleep", 40'000, kPageSlice, {}, -1, {}, 40'000},
      {"down to below keep, the rest left owed",
       kDesktopSlice,
       kDesktopSlice,
       {300'000},
       -1,
       {1'000'000},
       700'000},
      {"keep of one microsecond sleeps everything off",
       kPageSlice,
       1,
       {10'000, 10'000, -1},
       -1,
       {50'000, 40'000, 30'000},
       0},
  };
  for (const Row& r : rows) {
    PollPacing pacing(kDesktopSlice);  // the slice says only when to sleep
    pacing.charge(r.owed);
    std::vector<int64_t> asked;
    pacing.sleep_off(
        r.keep,
        [&](int64_t owed_us) {
          asked.push_back(owed_us);
          const std::size_t i = asked.size() - 1;
          // A sleep past the row's list would spin here: take what was asked.
          if (i >= r.slept.size() || r.slept[i] < 0) return owed_us;
          return r.slept[i];
        },
        [&] {
          return r.key_after_sleeps >= 0 && static_cast<int>(asked.size()) >= r.key_after_sleeps;
        });
    EXPECT_EQ(asked, r.asked) << r.what;
    EXPECT_EQ(pacing.owed_us(), r.left) << r.what;
  }
}

}  // namespace
}  // namespace wordpal::host_common
