#pragma once
// Turns video memory and the BIOS video state into colours, the one way every
// host and every screenshot sees the screen.

#include <cstdint>
#include <vector>

namespace wordpal::pc {

class Video;

// One of the 16 standard CGA colours as 0xRRGGBB (colour 6 is brown).
uint32_t cga_colour(int index);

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

// The colour pixel value v (0-3) shows in mode 4 with this background value
// and palette: 0 is the background colour, 1-3 the palette's colours, bright
// when bit 4 of the background value is set.
uint32_t mode4_colour(uint8_t background, uint8_t palette, int v);

}  // namespace wordpal::pc
