#pragma once
// The full-screen title image and the wait before the menu.

#include <cstdint>

#include "picture_buffers.h"  // kTitleImageBytes
#include "state/program.h"

namespace wordpal {

constexpr int TITLE_WAIT_POLLS = 20000;

// Reads "wordpal" into a buffer of its own and draws it over the whole screen
// on the red background with the bright palette colours.
void show_title_screen(Program& p);
// Polls the keyboard until a key is pending or the counter, starting at
// `machine` (the value of machine_type), has reached TITLE_WAIT_POLLS. The
// key is not read.
void wait_on_title(Program& p, int machine);

}  // namespace wordpal
