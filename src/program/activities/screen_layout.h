#pragma once
// Where the activities put a word's picture and its caption: the picture
// screen of activities 1 to 3 and the answer gap of activity 4.

#include <cstdint>

#include "state/program.h"

namespace wordpal {

// Place codes 1 to 3 draw at (96, 60); 4 draws in activity 4's answer gap;
// 5 XORs the picture away from that gap.
void show_word_picture(Program& p, int16_t code, int16_t frame);
// The word's text, centred in the caption field on row 16.
void show_word(Program& p, int16_t word);
// Blanks the 20-column caption field and writes `text` centred in it.
void show_caption(Program& p, const char* text, int16_t length);

}  // namespace wordpal
