#pragma once
// A right answer brings the word's picture to life: its three frames in turn,
// one note of a short fanfare for each.

#include <array>
#include <cstdint>

#include "state/program.h"
#include "sound/speaker_sounds.h"

namespace wordpal {

inline constexpr std::array<int16_t, 15> reward_frequencies = {
    196, 261, 330, 392, REST_NOTE, 330, 392, REST_NOTE,
    392, 523, 659, 784, REST_NOTE, 659, 784};
inline constexpr std::array<int16_t, 15> reward_durations = {
    10, 10, 10, 10, 10, 10, 100, 10, 10, 10, 10, 10, 10, 10, 100};

// activity (2, 3 or 4) is the place code of the picture; ends on frame 1.
void reward(Program& p, int16_t activity);

}  // namespace wordpal
