#pragma once
// Where the speaker's next note goes on a sound output's timeline, and when
// the program may come back for the one after: the rules of every output in
// one pure class, driven by the output's clock (injected, so that a table of
// cases in milliseconds tests them with no sound server).
//
// Three kinds of timeline:
//   Rewritable  the output keeps a deep buffer and can write a note over the
//               part of it not yet heard (PulseAudio): a note goes `lead`
//               after what is heard, or right after the last note when that
//               is still to come. The first note of a stream just opened
//               gets `settle` more, since its clock rests on first reports.
//   Queued      the device takes samples in buffers and what it has taken is
//               gone (SDL's audio): a note goes right after the last one, or
//               after what the device has taken.
//   Silent      nothing plays; the timeline is the local clock. A note asked
//               for less than `join` after the last one's end still joins
//               it, so a silent run keeps the pace of a sounding one.
// In each the program comes back `lead` + `release` before its note ends,
// early enough that a late wake-up on a busy machine still joins the next.

#include <cstdint>
#include <functional>

namespace wordpal::host_common {

enum class Timeline { Rewritable, Queued, Silent };

// Lengths in samples of the output's timeline.
struct PlacementRules {
  Timeline timeline = Timeline::Silent;
  int64_t lead = 0;
  int64_t settle = 0;
  int64_t release = 0;
  int64_t join = 0;
};

class NotePlacement {
 public:
  struct Placed {
    int64_t start, end;
  };
  // The output's clock: the position of what is heard now.
  using Clock = std::function<int64_t()>;

  NotePlacement(PlacementRules rules, Clock clock);

  // Places a note of `samples`. `taken`: for a queued timeline, how far the
  // device has taken samples (a note cannot start before). `fresh`: the first
  // note of a stream just opened.
  Placed place(int64_t samples, int64_t taken = 0, bool fresh = false);

  // When the program may come back from a note ending at `end`.
  int64_t release_point(int64_t end) const;

  // The timeline starts again at `position` (a stream opened afresh), with no
  // note before it.
  void restart_at(int64_t position) { last_end_ = position; }
  // The end of the last note placed.
  int64_t last_end() const { return last_end_; }
  const PlacementRules& rules() const { return rules_; }
  // Swaps the rules (an output that lost its server runs silently meanwhile).
  void set_rules(PlacementRules rules) { rules_ = rules; }

 private:
  PlacementRules rules_;
  Clock clock_;
  int64_t last_end_ = 0;
};

}  // namespace wordpal::host_common
