#include "page_notes.h"

#include <limits>

namespace wordpal::web {
namespace {

// On the sound card's clock: never closer than this to what is heard now,
// and the program back a quarter second before its note ends.
constexpr int64_t kAudioMarginUs = 20'000;
constexpr int64_t kAudioAheadUs = 250'000;
// Without sound: back a little before the note ends, and a note asked for
// this long after the last one's end starts anew (the program was busy).
constexpr int64_t kSilentAheadUs = 40'000;
constexpr int64_t kSilentJoinUs = 2'000'000;
// Far enough back that no next note joins it.
constexpr int64_t kLongAgo = std::numeric_limits<int64_t>::min() / 4;

host_common::PlacementRules rules_for(bool audio) {
  host_common::PlacementRules rules;
  if (audio) {
    rules.timeline = host_common::Timeline::Rewritable;
    rules.lead = kAudioMarginUs;
    rules.release = kAudioAheadUs - kAudioMarginUs;
  } else {
    rules.timeline = host_common::Timeline::Silent;
    rules.release = kSilentAheadUs;
    rules.join = kSilentJoinUs;
  }
  return rules;
}

}  // namespace

PageNotes::PageNotes() : placement_(rules_for(false), [this] { return now_us_; }) {}

PageNotes::Note PageNotes::place(uint16_t units, int64_t now_us, bool audio) {
  now_us_ = now_us;
  if (audio_ != audio) {
    // The other clock: nothing placed on it is still to come.
    placement_.set_rules(rules_for(audio));
    placement_.restart_at(audio ? 0 : kLongAgo);
    audio_ = audio;
  }
  const auto placed = placement_.place(int64_t{units} * 10'000);
  return {placed.start, placed.end, placement_.release_point(placed.end)};
}

void PageNotes::pause() {
  if (audio_ == false) placement_.restart_at(kLongAgo);
}

int64_t PageNotes::frame_due_us() const { return audio_ == true ? placement_.last_end() : 0; }

}  // namespace wordpal::web
