/*
 * Maps CGA colour numbers to 0xRRGGBB from one sixteen-entry table; each function masks its input,
 * so every index falls within the table.
 */
#include "cga_colours.h"

#include <array>

namespace wordpal {
namespace {

constexpr std::array<uint32_t, 16> kCga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

uint32_t cga_colour(int index) { return kCga[index & 15]; }

uint32_t mode4_colour(uint8_t background, uint8_t palette, int v) {
  v &= 3;
  if (v == 0) return kCga[background & 15];
  const int bright = (background & 0x10) ? 8 : 0;
  // Palette 0: green, red, brown; palette 1: cyan, magenta, light grey.
  const int base = (palette & 1) ? 1 : 0;
  // Value v takes entry 2v plus the palette bit, plus 8 when bright: v = 2 with palette 1 and a
  // bright background gives 4 + 1 + 8 = 13, 0xFF55FF.
  return kCga[(2 * v + base) + bright];
}

}  // namespace wordpal
