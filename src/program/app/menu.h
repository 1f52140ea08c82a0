#pragma once
// The activity menu: four texts, the exit icon and an arrow moved with Space
// and chosen with Enter.

#include <array>
#include <cstdint>

#include "state/program.h"

namespace wordpal {

inline constexpr std::array<const char*, 4> menu_items = {
    "Show Picture and Word",
    "Given Picture, Choose Word",
    "Given Word, Choose Picture",
    "Read Sentence, Answer Question",
};

// The whole menu screen except the arrow.
void draw_menu(Program& p);
// One choice: runs the chosen activity and returns when it does; the exit
// entry ends the program (throws ProgramExit).
void run_menu(Program& p);
void draw_arrow(Program& p, int16_t y);
void erase_arrow(Program& p, int16_t y);

}  // namespace wordpal
