#pragma once
// Reading keys: one character from DOS, the key values of the prompts with
// Alt-S handled inside, and the two direct looks at the BIOS buffer.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

// The key values the prompts act on. Key values are int16_t: a character
// code, or 0 for an extended key, as the prompts compare them.
constexpr int16_t kKeyEnter = 0x0D;
constexpr int16_t kKeySpace = 0x20;
constexpr int16_t kKeyEsc = 0x1B;
constexpr int16_t kKeyRepeat = 0x13;  // Alt-R from get_answer_key; Ctrl-S reads the same

int16_t get_char(Program& p);
int16_t key_pending(Program& p);
void flush_keyboard(Program& p);
int16_t get_key(Program& p);
int16_t get_answer_key(Program& p);  // also 13h for Alt-R

}  // namespace wordpal
