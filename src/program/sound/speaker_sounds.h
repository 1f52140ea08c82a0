#pragma once
// The speaker's one primitive and the three signal sounds.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

constexpr uint16_t REST_NOTE = 32767;

// One note of any tune: the jingle, the reward, the signal sounds.
struct Note {
  uint16_t frequency;  // hertz, or REST_NOTE
  uint16_t duration;   // units of play_tone
};

void play_tone(Program& p, uint16_t frequency, uint16_t duration);
inline void play_note(Program& p, Note note) { play_tone(p, note.frequency, note.duration); }
void beep_bad_key(Program& p);
void sound_wrong(Program& p);
void sound_give_up(Program& p);

}  // namespace wordpal
