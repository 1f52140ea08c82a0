#pragma once
// Turns video memory and the BIOS video state into colours, the one way every
// host and every screenshot sees the screen.

#include <cstdint>
#include <vector>

#include "cga_colours.h"

namespace wordpal::pc {

class Video;

using wordpal::cga_colour;
using wordpal::mode4_colour;

// Pixels as 0xRRGGBB, row by row. Mode 4: 320x200. Mode 6: 640x200, pixel 0
// black and pixel 1 the colour of background bits 0-3 (white after the mode
// set). Text modes 3 and 7: 640x200, 80x25 cells of 8x8 drawn with the font,
// foreground attribute bits 0-3, background bits 4-6; no cursor is drawn.
struct Screen {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Reuses `out`'s storage.
void render_screen(const Video& video, Screen& out);
Screen render_screen(const Video& video);

}  // namespace wordpal::pc
