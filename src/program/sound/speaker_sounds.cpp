// The speaker's one primitive and the activities' three signal sounds, which
// play only while the sound switch is on.

#include "sound/speaker_sounds.h"

namespace wordpal {
namespace {

constexpr Note kBadKey[] = {{880, 50}};
constexpr Note kWrong[] = {{50, 50}};
// Three short notes, each followed by a short rest, then a long lower one.
constexpr Note kGiveUp[] = {{784, 20}, {REST_NOTE, 2}, {784, 20}, {REST_NOTE, 2},
                            {784, 20}, {REST_NOTE, 2}, {622, 176}};

template <std::size_t N>
void play_signal(Program& p, const Note (&notes)[N]) {
  if (p.state.sound_on != 1) return;
  for (const Note& note : notes) play_note(p, note);
}

}  // namespace

void play_tone(Program& p, uint16_t frequency, uint16_t duration) {
  p.pc.sound_tone(frequency, duration);
}

void beep_bad_key(Program& p) { play_signal(p, kBadKey); }
void sound_wrong(Program& p) { play_signal(p, kWrong); }
void sound_give_up(Program& p) { play_signal(p, kGiveUp); }

}  // namespace wordpal
