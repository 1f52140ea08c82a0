/*
 * Chooses each note's start by timeline kind, never before the previous note's end, and stores the
 * new end for the next call.
 */
#include "note_placement.h"

#include <algorithm>
#include <utility>

namespace wordpal::host_common {

NotePlacement::NotePlacement(PlacementRules rules, Clock clock)
    : rules_(rules), clock_(std::move(clock)) {}

NotePlacement::Placed NotePlacement::place(int64_t samples, int64_t taken, bool fresh) {
  const int64_t now = clock_();
  int64_t start = 0;
  switch (rules_.timeline) {
    case Timeline::Rewritable:
      start = std::max(last_end_, now + rules_.lead + (fresh ? rules_.settle : 0));
      break;
    case Timeline::Queued: start = std::max(last_end_, taken); break;
    // With join 100, a note asked for 60 after the last end starts at that end, while one asked
    // for 150 after starts now.
    case Timeline::Silent: start = now - last_end_ < rules_.join ? last_end_ : now; break;
  }
  last_end_ = start + samples;
  return {start, last_end_};
}

int64_t NotePlacement::release_point(int64_t end) const {
  return end - rules_.lead - rules_.release;
}

}  // namespace wordpal::host_common
