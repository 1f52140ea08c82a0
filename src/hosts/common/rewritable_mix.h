#pragma once
// The mix of an output that keeps a deep buffer on its server and writes
// each change (a note, an utterance, a cut) over the part of that buffer not
// yet heard (PulseAudio). Everything after the last point no later change
// can alter is provisional: it is rendered from the mixer as it stood at that
// point (kept, "committed"), and rendered again from there when a change
// comes. What it renders goes to a sink with the timeline position it
// belongs at; the sink writes it there. Pure: no server, no clock; positions
// are samples of the output's timeline.
//
// A change renders from the committed point on, so it must never go back to
// a point behind what the server already holds and then skip ahead: a change
// placed beyond what was sent (an utterance asked for to follow one still
// sounding) renders the sound in between too, or the server would play a
// hole there.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "mixer.h"

namespace wordpal::host_common {

class RewritableMix {
 public:
  // Writes `samples` at timeline position `at` (over what was there).
  using Sink = std::function<void(int64_t at, std::span<const int16_t> samples)>;

  // `guard`: the end of a note that a following note can still change (its
  // fade-out and ring).
  RewritableMix(int sample_rate, int64_t guard, Sink sink);

  // Starts afresh at `position` (a stream just opened): nothing sent,
  // nothing said, nothing scheduled.
  void restart_at(int64_t position);
  void set_levels(MixLevels levels);

  // Renders the mix on to `to` (when not there yet) and sends it.
  void fill_to(int64_t to);
  // How far the sink holds samples.
  int64_t sent_until() const { return sent_until_; }
  int64_t committed() const { return committed_; }
  const Mixer& mixer() const { return mixer_; }

  // A change from `at`, the last note ending at `notes_end`: takes the mix
  // back to the last point no later change can alter, and gives it for the
  // change to be put in. The committed point moves on to `at` first when the
  // last note has died away by then, but never past what was sent.
  Mixer& begin_change(int64_t at, int64_t notes_end);
  // After the change is in the mixer: renders on to `keep_until` (the point
  // the next change goes back to, no earlier than the committed one), then
  // on through the last note's fade-out and as far as was sent before.
  void render_change(int64_t keep_until, int64_t notes_end);
  // Sends the change rendered and keeps its point; or drops it, the mix as
  // it was before the change.
  void send_change();
  void drop_change();

 private:
  void render_until(int64_t to);
  void send_pending();

  int sample_rate_;
  int64_t guard_;
  Sink sink_;
  MixLevels levels_;
  Mixer mixer_, committed_mixer_;
  int64_t committed_ = 0;
  int64_t sent_until_ = 0;
  // Rendered, not yet sent, from pending_from_ on.
  std::vector<int16_t> pending_;
  int64_t pending_from_ = 0;
  // The point a change being rendered keeps, and the mix there.
  int64_t change_committed_ = 0;
  Mixer change_mixer_;
};

}  // namespace wordpal::host_common
