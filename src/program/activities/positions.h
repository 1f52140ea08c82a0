#pragma once
// Where the activities stand in word_order next, for a vocabulary of `count`
// words, in the program's 16-bit arithmetic.

#include <cstdint>

namespace wordpal {

// The quiz steps by `step` from 1; a position above count wraps to
// (position mod count) + 1, count itself stays. With five words or more
// position 1 never comes back (position + 4 stays below 2 x count): word
// order's first entry is then only ever an option, never a target. With
// four, 4 + 4 wraps to 1.
constexpr int16_t next_quiz_position(int16_t position, int16_t step, int16_t count) {
  position = static_cast<int16_t>(position + step);
  if (position > count) position = static_cast<int16_t>((position % count) + 1);
  return position;
}

// Activity 1 steps by `step` from 0; at count (not above it, as in the
// quiz) it goes back to 0, where the words are shuffled again.
constexpr int16_t next_show_position(int16_t position, int16_t step, int16_t count) {
  position = static_cast<int16_t>(position + step);
  return position >= count ? 0 : position;
}

}  // namespace wordpal
