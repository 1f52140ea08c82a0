#pragma once
// The CGA's sixteen colours and the four a mode 4 pixel can show.

#include <cstdint>

namespace wordpal {

// One of the 16 standard CGA colours as 0xRRGGBB (colour 6 is brown).
uint32_t cga_colour(int index);

// The colour pixel value v (0-3) shows in mode 4 with this background value
// and palette: 0 is the background colour, 1-3 the palette's colours, bright
// when bit 4 of the background value is set.
uint32_t mode4_colour(uint8_t background, uint8_t palette, int v);

}  // namespace wordpal
