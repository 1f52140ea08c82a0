#pragma once
// Reshaping word_order around a quiz question's four options: keeping words
// that look alike out of the same window, then mixing the window by the clock.

#include <cstdint>
#include <span>

#include "state/program.h"

namespace wordpal {

// position is the quiz position, 1 to the word count n; the window is
// position - 1 to position + 2, modulo n. Any other position stops the
// program. Each group of look-alike words (the vocabulary's) is separated in
// turn, in sweeps until one sweep moves nothing.
void arrange_options(Program& p, int16_t position);
// One group's turn: 1 when nothing moved, 0 when a member of the group was
// moved out of the window starting at `start`.
int16_t separate_group(Program& p, int16_t start, std::span<const int16_t> group);
void swap_order(Program& p, int16_t i, int16_t j);
// The quiz calls mix_order(n, 4, position, 300) with the word count n. n
// above the word count, a block longer than n or a position outside 1..n stops the
// program: the window would reach past word_order.
void mix_order(Program& p, int16_t n, int16_t block, int16_t position, int16_t passes);

}  // namespace wordpal
