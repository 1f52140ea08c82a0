#pragma once
// Activity 1, "Show Picture and Word": the words one after another in a
// shuffled order, Space for the next, Esc back to the menu.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

void run_show_picture_and_word(Program& p, int16_t step);

}  // namespace wordpal
