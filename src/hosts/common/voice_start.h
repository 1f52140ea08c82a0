#pragma once
// Where an utterance starts on an output's timeline when the output cannot
// sound it where it was asked for, and what waits while it cannot sound at
// all. A recording begins with a little silence before its first sound
// (up to 20 ms). One that cannot start where asked (asked for now, it can
// start only a lead later) starts with that silence shortened to the few
// milliseconds its fade-in needs, so that its words come as soon as the
// output can sound them. One asked for ahead (following another) keeps its
// silence, the pause between the two, and so does one that replaces an
// utterance still sounding: the break between the old words fading out and
// the new. Pure logic: the outputs give the
// positions, in samples of the output's timeline.

#include <cstdint>
#include <optional>

#include "recorded_voice.h"

namespace wordpal::host_common {

// Below this a sample counts as silence: -45 dBFS.
constexpr int kVoiceQuietAmplitude = 184;
// The silence kept before the first sound: the voice's fade-in, so that the
// first sound is heard whole.
constexpr int kVoiceKeptSilenceMs = 5;

struct VoiceStart {
  Utterance utterance;  // with the part of its leading silence skipped
  int64_t at;           // on the timeline
};

// An utterance asked for at `asked` that the output can sound no earlier
// than `earliest`, where the voice before it falls silent at `quiet_from`:
// at the later of the first two, its silence shortened when that is
// `earliest` and the voice is quiet there.
VoiceStart start_voice(const Utterance& utterance, int64_t asked, int64_t earliest,
                       int64_t quiet_from);

// An utterance asked for while the output cannot sound yet (a stream opening
// again after an idle close, slower than the caller may wait): kept until the
// output plays, so that it is heard late rather than never. A newer one
// replaces it; a note or a cut asked for meanwhile drops it, as either would
// cut it where it is heard.
class HeldUtterance {
 public:
  void hold(const Utterance& utterance, int64_t asked) { held_ = Held{utterance, asked}; }
  void drop() { held_.reset(); }
  bool holding() const { return held_.has_value(); }
  // The held utterance as it starts once the output can sound from
  // `earliest` (with nothing said before it), and nothing held after;
  // nothing when none is held.
  std::optional<VoiceStart> take(int64_t earliest);

 private:
  struct Held {
    Utterance utterance;
    int64_t asked;
  };
  std::optional<Held> held_;
};

}  // namespace wordpal::host_common
