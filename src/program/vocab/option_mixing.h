#pragma once
// Reshaping word_order around a quiz question's four options: keeping words
// that look alike out of the same window, then mixing the window by the clock.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

// position is the quiz position, 1 to WORD_COUNT; the window is
// position - 1 to position + 2, modulo WORD_COUNT. Any other position stops
// the program.
void arrange_options(Program& p, int16_t position);
// 1 when nothing moved, 0 when a member of the group was moved out.
int16_t separate_group_a(Program& p, int16_t start);
int16_t separate_group_b(Program& p, int16_t start);
void swap_order(Program& p, int16_t i, int16_t j);
// The quiz calls mix_order(WORD_COUNT, 4, position, 300). n above
// WORD_COUNT, a block longer than n or a position outside 1..n stops the
// program: the window would reach past word_order.
void mix_order(Program& p, int16_t n, int16_t block, int16_t position, int16_t passes);

}  // namespace wordpal
