#pragma once
// Reading keys: one character from DOS, the key values of the prompts with
// Alt-S handled inside, and the two direct looks at the BIOS buffer.

#include <cstdint>

#include "app/program.h"

namespace wordpal {

int16_t get_char(Program& p);
int16_t key_pending(Program& p);
void flush_keyboard(Program& p);
int16_t get_key(Program& p);
int16_t get_answer_key(Program& p);  // also 13h for Alt-R

}  // namespace wordpal
