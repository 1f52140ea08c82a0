#pragma once
// The intro: Print Screen off, the packed logo, the jingle and the loading
// line. It reads no keys and cannot be cut short.

#include <array>
#include <cstdint>

#include "state/program.h"

namespace wordpal {

// A just-intoned major scale on 480 Hz, with 450 Hz below it; 32767 rests.
// Durations follow from the place in the table: 10 units for notes 0 to 37,
// 15 for 38 to 41, 75 for note 42 (515 units in all).
inline constexpr std::array<uint16_t, 43> intro_jingle = {
    720, 32767, 480, 540, 600, 640, 720, 32767, 480, 32767,
    480, 32767, 800, 32767, 640, 720, 800, 900, 960, 32767,
    480, 32767, 480, 32767, 640, 32767, 720, 640, 600, 540,
    600, 32767, 640, 600, 540, 480, 540, 32767,
    600, 540, 480, 450,
    480};

void play_intro(Program& p);

}  // namespace wordpal
