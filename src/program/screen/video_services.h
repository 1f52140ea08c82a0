#pragma once
// Setting the screen up, clearing it, and writing text at the BIOS cursor.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "state/program.h"

namespace wordpal {

void set_graphics_mode(Program& p, int high);
void set_colours(Program& p, int background, int palette);
void clear_screen(Program& p);
// Rows and columns are 16-bit because callers compute them in the program's
// own 16-bit arithmetic (caption offsets, answer columns).
void set_cursor(Program& p, int16_t row, int16_t column);
void restore_text_mode(Program& p);

// Writes `format` at the cursor through DOS display output, one character at
// a time; each "%s" takes the next of `texts`; "\n" goes out as CR LF.
void print_text(Program& p, std::string_view format,
                std::initializer_list<std::string_view> texts = {});

}  // namespace wordpal
