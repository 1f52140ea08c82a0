#pragma once
// Drawing one frame of a picture (the CGA byte layout, several frames one
// after another) into video memory, copied or XORed.

#include <cstdint>
#include <span>

#include "state/program.h"

namespace wordpal {

// The two ways of drawing. The type is 16 bits wide as the mode always was:
// any other value of it draws nothing.
enum DrawMode : int16_t {
  DRAW_COPY = 1,
  DRAW_XOR = 3,
};

// Frame `frame` (from 1) of `picture` with its top-left corner at (x, y).
// A frame that would end past the end of `picture` draws nothing; rows and
// bytes that fall off the screen are clipped.
void draw_picture(Program& p, int16_t x, int16_t y, std::span<const uint8_t> picture, DrawMode mode,
                  int16_t frame);

}  // namespace wordpal
