#pragma once
// The activity menu: four texts, the exit icon and an arrow moved with Space
// and chosen with Enter. Its entries (menu_entries, menu_items) and places
// are one table in menu_layout.h, shared with the picture tool.

#include <cstdint>

#include "menu_layout.h"
#include "state/program.h"

namespace wordpal {

// The whole menu screen except the arrow.
void draw_menu(Program& p);
// One choice: runs the chosen activity and returns when it does; the exit
// entry ends the program (throws ProgramExit).
void run_menu(Program& p);
void draw_arrow(Program& p, int16_t y);
void erase_arrow(Program& p, int16_t y);

}  // namespace wordpal
