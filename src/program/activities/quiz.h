#pragma once
// Activities 2, 3 and 4: one multiple-choice quiz in three forms.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

// activity is 2, 3 or 4; step is how far word_order is walked from one
// question to the next (4 from the menu). Returns on Esc.
void run_quiz(Program& p, int16_t activity, int16_t step);

}  // namespace wordpal
