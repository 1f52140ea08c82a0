#include "rewritable_mix.h"

#include <algorithm>
#include <utility>

namespace wordpal::host_common {

RewritableMix::RewritableMix(int sample_rate, int64_t guard, Sink sink)
    : sample_rate_(sample_rate),
      guard_(guard),
      sink_(std::move(sink)),
      mixer_(sample_rate),
      committed_mixer_(sample_rate),
      change_mixer_(sample_rate) {}

void RewritableMix::restart_at(int64_t position) {
  mixer_ = Mixer(sample_rate_);
  mixer_.set_levels(levels_);
  mixer_.restart_at(position);
  committed_mixer_ = mixer_;
  committed_ = sent_until_ = position;
  pending_.clear();
}

void RewritableMix::set_levels(MixLevels levels) {
  levels_ = levels;
  mixer_.set_levels(levels);
  committed_mixer_.set_levels(levels);
}

void RewritableMix::fill_to(int64_t to) {
  render_until(to);
  send_pending();
}

void RewritableMix::render_until(int64_t to) {
  const int64_t from = mixer_.position();
  if (to <= from) return;
  if (pending_.empty()) pending_from_ = from;
  const std::size_t had = pending_.size();
  pending_.resize(had + static_cast<std::size_t>(to - from));
  mixer_.render(std::span<int16_t>(pending_).subspan(had));
}

void RewritableMix::send_pending() {
  if (pending_.empty()) return;
  sink_(pending_from_, pending_);
  sent_until_ = std::max(sent_until_, pending_from_ + static_cast<int64_t>(pending_.size()));
  pending_.clear();
}

Mixer& RewritableMix::begin_change(int64_t at, int64_t notes_end) {
  pending_.clear();
  // The mix as it will be where the change goes, when nothing before it can
  // still change: the last note has died away. Not past what was sent, so
  // that the change renders on from there and leaves no hole.
  const int64_t to = std::min(at, sent_until_);
  if (to >= notes_end + guard_ && to > committed_) {
    committed_mixer_.advance_to(to);
    committed_ = to;
  }
  mixer_ = committed_mixer_;
  return mixer_;
}

void RewritableMix::render_change(int64_t keep_until, int64_t notes_end) {
  render_until(std::max(committed_, keep_until));
  change_committed_ = mixer_.position();
  change_mixer_ = mixer_;
  render_until(std::max(sent_until_, notes_end + guard_));
}

void RewritableMix::send_change() {
  committed_ = change_committed_;
  committed_mixer_ = change_mixer_;
  send_pending();
}

void RewritableMix::drop_change() {
  pending_.clear();
  mixer_ = committed_mixer_;
}

}  // namespace wordpal::host_common
