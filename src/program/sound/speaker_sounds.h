#pragma once
// The speaker's one primitive and the three signal sounds.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

constexpr uint16_t REST_NOTE = 32767;

void play_tone(Program& p, uint16_t frequency, uint16_t duration);
void beep_bad_key(Program& p);
void sound_wrong(Program& p);
void sound_give_up(Program& p);

}  // namespace wordpal
