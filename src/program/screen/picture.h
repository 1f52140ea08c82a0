#pragma once
// Drawing one frame of a picture (the CGA byte layout, several frames one
// after another) into video memory, copied or XORed.

#include <cstdint>
#include <span>

#include "state/program.h"

namespace wordpal {

constexpr int16_t DRAW_COPY = 1;
constexpr int16_t DRAW_XOR = 3;

// Frame `frame` (from 1) of `picture` with its top-left corner at (x, y).
// A frame that would end past the end of `picture` draws nothing; rows and
// bytes that fall off the screen are clipped.
void draw_picture(Program& p, int16_t x, int16_t y,
                  std::span<const uint8_t> picture, int16_t mode, int16_t frame);

}  // namespace wordpal
