#pragma once
// The programmable interval timer's channel 2, which drives the speaker.

#include <cstdint>

namespace wordpal::pc {

constexpr uint32_t PIT_INPUT_HZ = 1193180;

// The divisor programmed for a frequency: PIT_INPUT_HZ / frequency with the
// fraction dropped, kept to 16 bits as the timer keeps it. 0 Hz gives 0,
// which the timer takes as 65536.
uint16_t pit_divisor(uint16_t frequency);

// The pitch a divisor sounds, in hertz (0 counts as 65536).
double pit_pitch(uint16_t divisor);

// Highest pitch played as sound; anything above is silence of the same
// length, since a sampled square wave that high would alias into a whistle.
constexpr double kHighestAudibleHz = 20000.0;

}  // namespace wordpal::pc
