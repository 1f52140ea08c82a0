#pragma once
// The machine check and the Print Screen guard.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

// The ROM's model byte minus 0xFD, an 8-bit subtraction widened without sign:
// 2 on the PC, 1 on the XT, 0 on the PCjr, 255 on the AT.
int machine_type(Program& p);
// Points the Print Screen vector at the ROM's IRET (F000:FF53).
void disable_print_screen(Program& p);
// Points it back at the ROM's Print Screen routine (F000:FF54).
void restore_print_screen(Program& p);

}  // namespace wordpal
