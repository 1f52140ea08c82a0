#pragma once
// Numbers from the time of day: the DOS clock, one linear congruential step
// per draw, and the shuffle of activity 1.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

// The time of day from DOS, each part widened to 16 bits.
void get_time(Program& p, int16_t* hours, int16_t* minutes, int16_t* seconds, int16_t* hundredths);

// 0 to n - 1 for n from 1 to 32767, from the hundredths read during the call
// alone; keeps nothing between calls.
int16_t random_below(Program& p, int16_t n);

// Writes a permutation of 0 to n - 1 into array[0..n-1], drawing
// random_below(n), random_below(n - 1), ..., random_below(1); n of 0 or less
// writes nothing. n above the word count (the length of word_order in use) stops the
// program.
void shuffle_order(Program& p, int16_t* array, int16_t n);

}  // namespace wordpal
