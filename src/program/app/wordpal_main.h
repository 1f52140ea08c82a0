#pragma once
// The program's main procedure: start-up in its fixed order, then the menu
// for ever. It ends only by throwing ProgramExit.

#include "state/program.h"

namespace wordpal {

[[noreturn]] void wordpal_main(Program& p);

}  // namespace wordpal
