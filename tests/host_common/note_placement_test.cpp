// Where a note goes on each kind of sound output's timeline, in
// milliseconds, with the output's clock set by hand: no sound server.
#include "note_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

constexpr int64_t kPerMs = 48;  // samples per millisecond at 48 kHz
int64_t ms(double m) { return static_cast<int64_t>(m * kPerMs); }

// The desktop's outputs as they set their rules (pulse_output.cpp,
// sdl_audio_output.cpp with 512-sample buffers, silent_output.cpp). The
// PulseAudio output's lead is 8 ms on a quiet machine and grows under load;
// its release then adds the room the lead may still grow by (up to 80 ms),
// which moves every release point of these rows 72 ms earlier and nothing
// else: the rows keep the 250 ms margin itself.
PlacementRules pulse() { return {Timeline::Rewritable, ms(8), ms(10), ms(250), 0}; }
PlacementRules sdl() { return {Timeline::Queued, 0, 0, 2 * 512, 0}; }
PlacementRules silent() { return {Timeline::Silent, 0, 0, 0, ms(50)}; }

struct Row {
  std::string what;
  PlacementRules rules;
  double last_end_ms;  // end of the note before (-1: a stream just opened at 0)
  double now_ms;       // what the output's clock says when the note is asked for
  double taken_ms;     // a queued output: what the device has taken
  double note_ms;
  double start_ms;    // expected
  double release_ms;  // expected: when the caller may come back
};

TEST(NotePlacement, TableOfCases) {
  // A program that comes back at the release point of a note ending at
  // 1000 ms is there at 742 ms on a PulseAudio server; later by how late it
  // woke.
  const std::vector<Row> rows = {
      {"output idle: a fresh stream, first note with the settling room", pulse(), -1, 3, 0, 100, 21,
       121 - 258},
      {"playing with room: joins the last note", pulse(), 1000, 742, 0, 100, 1000, 842},
      {"behind by a 50 ms late wake-up: still joins", pulse(), 1000, 792, 0, 100, 1000, 842},
      {"behind by a 250 ms late wake-up: joins at the last moment", pulse(), 1000, 992, 0, 100,
       1000, 842},
      {"behind by 400 ms: a gap, then as soon as it can be heard", pulse(), 1000, 1142, 0, 100,
       1150, 992},
      {"a note shorter than the lead: no wait for it", pulse(), 1000, 742, 0, 5, 1000, 747},
      {"a rest is placed as a note is", pulse(), 1000, 742, 0, 150, 1000, 892},
      {"sdl, playing: joins the last note", sdl(), 1000, 980, 990, 100, 1000, 1100 - 21.333},
      {"sdl, behind: after what the device has taken", sdl(), 1000, 1040, 1050.666, 100, 1050.666,
       1150.666 - 21.333},
      {"sound off: a note asked for 30 ms late joins on the local clock", silent(), 1000, 1030, 0,
       100, 1000, 1100},
      {"sound off: 80 ms late starts now", silent(), 1000, 1080, 0, 100, 1080, 1180},
      {"sound off, ahead of the clock: after the last note", silent(), 1000, 900, 0, 100, 1000,
       1100},
  };
  for (const Row& row : rows) {
    int64_t now = ms(row.now_ms);
    NotePlacement placement(row.rules, [&] { return now; });
    const bool fresh = row.last_end_ms < 0;
    placement.restart_at(fresh ? 0 : ms(row.last_end_ms));
    const auto placed = placement.place(ms(row.note_ms), ms(row.taken_ms), fresh);
    EXPECT_EQ(placed.start, ms(row.start_ms)) << row.what;
    EXPECT_EQ(placed.end, placed.start + ms(row.note_ms)) << row.what;
    EXPECT_EQ(placement.last_end(), placed.end) << row.what;
    EXPECT_NEAR(placement.release_point(placed.end), ms(row.release_ms), 1) << row.what;
  }
}

// A tune's notes asked for at their release points land end to end, whatever
// the kind of output: the tune keeps its length.
TEST(NotePlacement, ATuneAskedForOnTimeIsGapless) {
  for (const PlacementRules& rules : {pulse(), sdl(), silent()}) {
    int64_t now = 0;
    NotePlacement placement(rules, [&] { return now; });
    int64_t first = -1, end = 0;
    for (int i = 0; i < 43; ++i) {
      const auto placed = placement.place(ms(100), now, i == 0);
      if (first < 0) first = placed.start;
      if (i > 0) {
        EXPECT_EQ(placed.start, end) << "note " << i;
      }
      end = placed.end;
      now = std::max(now, placement.release_point(end));
    }
    EXPECT_EQ(end - first, ms(4300));
  }
}

}  // namespace
}  // namespace wordpal::host_common
