#pragma once
// What a text-mode screen holds, as lines for a terminal: so that a user who
// started the program from a shell still reads what it left on the screen
// (the PCjr refusal) after its window has closed.

#include <string>

#include "video.h"

namespace wordpal {

// The 80x25 cells' characters, one line per row with trailing blanks cut and
// trailing blank rows left out; bytes outside ' '..'~' show as blanks (0 and
// controls) or '?'. Empty in a graphics mode.
std::string text_screen_lines(const pc::Video& video);

}  // namespace wordpal
