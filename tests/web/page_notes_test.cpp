// Where the page plays the speaker's notes, natively: on the sound card's
// clock with its margin and quarter second ahead, on the page's own clock as
// a chain of deadlines that a pause or two seconds' delay restarts, and when a
// frame is painted.

#include "page_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordpal::web {
namespace {

// One step: a note of `units` asked for at `now_ms` on the sound card's clock
// (`audio`) or the page's, or (units 0) a pause; and where it went, in ms.
struct Step {
  int64_t now_ms;
  uint16_t units;
  bool audio;
  int64_t start_ms = 0, end_ms = 0, release_ms = 0;  // unused for a pause
};
constexpr uint16_t kPause = 0;

TEST(PageNotes, PlacesEachNoteOnTheClockThePageReports) {
  struct Row {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Row> rows = {
      {"sound: the first note a margin after now, back a quarter second before its end",
       {{1000, 10, true, 1020, 1120, 870}}},
      {"sound: the next asked before the last ends goes right after it",
       {{1000, 10, true, 1020, 1120, 870}, {870, 10, true, 1120, 1220, 970}}},
      {"sound: asked late, a margin after now",
       {{1000, 10, true, 1020, 1120, 870}, {1500, 5, true, 1520, 1570, 1320}}},
      {"sound: a pause changes nothing",
       {{1000, 10, true, 1020, 1120, 870}, {870, kPause, true}, {880, 10, true, 1120, 1220, 970}}},
      {"silent: the first note now, back 40 ms before its end",
       {{1000, 10, false, 1000, 1100, 1060}}},
      {"silent: a timer late by 30 ms costs the tune nothing",
       {{1000, 10, false, 1000, 1100, 1060}, {1090, 10, false, 1100, 1200, 1160}}},
      {"silent: woken early, the next still starts at the deadline",
       {{1000, 10, false, 1000, 1100, 1060}, {1060, 10, false, 1100, 1200, 1160}}},
      {"silent: busy for 2 s, the chain starts anew",
       {{1000, 10, false, 1000, 1100, 1060}, {3100, 10, false, 3100, 3200, 3160}}},
      {"silent: a little under 2 s behind, still joined",
       {{1000, 10, false, 1000, 1100, 1060}, {3099, 10, false, 1100, 1200, 1160}}},
      {"silent: after a pause (a sleep, a key wait, a hidden tab) the note starts now",
       {{1000, 10, false, 1000, 1100, 1060},
        {1200, kPause, false},
        {1300, 10, false, 1300, 1400, 1360}}},
      {"silent, first thing after the page loaded: now, not the clock's zero",
       {{300, 10, false, 300, 400, 360}}},
      {"the sound stopped: on the page's clock from now",
       {{1000, 10, true, 1020, 1120, 870}, {870, 10, false, 870, 970, 930}}},
      {"the sound came back: a margin after now on its clock",
       {{1000, 10, false, 1000, 1100, 1060}, {50, 10, true, 70, 170, -80}}},
  };
  for (const Row& row : rows) {
    PageNotes notes;
    for (const Step& s : row.steps) {
      if (s.units == kPause) {
        notes.pause();
        continue;
      }
      const PageNotes::Note n = notes.place(s.units, s.now_ms * 1000, s.audio);
      EXPECT_EQ(n.start_us, s.start_ms * 1000) << row.what;
      EXPECT_EQ(n.end_us, s.end_ms * 1000) << row.what;
      EXPECT_EQ(n.release_us, s.release_ms * 1000) << row.what;
    }
  }
}

TEST(PageNotes, AFrameIsPaintedAsTheLastNoteOnTheSoundCardEnds) {
  PageNotes notes;
  EXPECT_EQ(notes.frame_due_us(), 0) << "nothing placed: at once";
  notes.place(10, 1'000'000, true);
  notes.place(10, 1'000'000, true);
  EXPECT_EQ(notes.frame_due_us(), 1'220'000);
  notes.place(10, 2'000'000, false);
  EXPECT_EQ(notes.frame_due_us(), 0) << "no sound: at once";
}

}  // namespace
}  // namespace wordpal::web
