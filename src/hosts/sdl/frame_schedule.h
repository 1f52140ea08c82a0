#pragma once
// The screens that go with notes. The program draws and plays ahead of what
// is heard (the sound output holds its notes a little ahead), so a frame
// drawn before a note is kept, with the note's place on the output's
// timeline, and shown as the note is heard, even when the program has gone
// on by then; what it drew after its last note waits for that note's end.

#include <cstdint>
#include <deque>

#include "video.h"

namespace wordpal::sdl {

class FrameSchedule {
 public:
  // The screen as it stands, to show from timeline position `at`.
  void add(int64_t at, const pc::Video& screen) { frames_.push_back({at, screen}); }
  // The last note ends at `end`: the live screen waits until then.
  void note_ends_at(int64_t end) { live_at_ = end; }
  // Where the last note ends on the timeline (0 before any).
  int64_t last_note_end() const { return live_at_; }

  // The latest frame due by `now`, taking it and every earlier one; nullptr
  // when none has come due since the last call. Valid until the next call.
  const pc::Video* take_due(int64_t now);
  // Whether the live screen must still wait at `now`.
  bool holding(int64_t now) const { return !frames_.empty() || live_at_ > now; }
  // The next position at which the screen changes: a frame's, or the last
  // note's end; INT64_MAX when nothing waits.
  int64_t next_change(int64_t now) const;

 private:
  struct Frame {
    int64_t at;
    pc::Video screen;
  };
  std::deque<Frame> frames_;
  int64_t live_at_ = 0;
  pc::Video due_;
};

}  // namespace wordpal::sdl
