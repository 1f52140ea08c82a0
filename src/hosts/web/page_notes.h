#pragma once
// Where the page plays each of the speaker's notes, and when the program may
// come back for the next: the shared NotePlacement on the clock the page
// reports, the sound card's (Web Audio) or, with no sound, the page's own.
//
// On the sound card's clock a note goes a small margin after what is heard
// now, or right after the last note while that is still to come, and the
// program comes back a quarter second before its note ends, so that a slow
// device still places the next in time. With no sound each note starts where
// the one before ended (timers that fire late cost the tune nothing, as the
// sound card would have gone on playing), unless the program fell two
// seconds behind or did anything but play notes since (a sleep, a wait for a
// key, a hidden tab): then it starts now. A frame shown while notes are to
// come is painted as the last of them ends, so that the screen keeps with
// what is heard.
//
// Pure: the page's clock readings come in as numbers, in microseconds.

#include <cstdint>
#include <optional>

#include "note_placement.h"

namespace wordpal::web {

class PageNotes {
 public:
  struct Note {
    int64_t start_us;
    int64_t end_us;
    int64_t release_us;  // the program comes back from the note then
  };

  PageNotes();

  // A note of `units` x 10 ms, asked for when the page's clock reads `now_us`:
  // the sound card's (`audio`) or the page's own.
  Note place(uint16_t units, int64_t now_us, bool audio);
  // The program did something else than play a note (a sleep, a wait for a
  // key), or the tab was hidden: without sound the next note starts afresh.
  void pause();
  // When a frame shown now is painted, on the sound card's clock: as the last
  // note placed there ends; 0 for at once (no note to come, or no sound).
  int64_t frame_due_us() const;

 private:
  std::optional<bool> audio_;  // the clock of the last note placed
  int64_t now_us_ = 0;         // the page's last reading
  host_common::NotePlacement placement_;
};

}  // namespace wordpal::web
