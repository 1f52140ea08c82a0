#pragma once
// Activities 2, 3 and 4: one multiple-choice quiz in three forms.

#include <cstdint>

#include "activities/activity.h"
#include "state/program.h"

namespace wordpal {

// Activities 2 to 4 (given Activity::ShowPictureAndWord it shows no question
// and only waits for keys); step is how far word_order is walked from one
// question to the next (4 from the menu). Returns on Esc.
void run_quiz(Program& p, Activity activity, int16_t step);

}  // namespace wordpal
