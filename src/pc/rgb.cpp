#include "rgb.h"

#include <array>
#include <cstring>

#include "font.h"
#include "video.h"

namespace wordpal::pc {
namespace {

constexpr int kRows = 25;

// Every byte value of a graphics line decoded once per frame into its
// pixels, so that the inner loop is one small copy per byte.
template <int kPixels>
using ByteTable = std::array<std::array<uint32_t, kPixels>, 256>;

void render_mode4(const Video& video, Screen& out) {
  std::array<uint32_t, 4> colours{};
  for (int v = 0; v < 4; ++v) colours[v] = mode4_colour(video.background(), video.palette(), v);
  ByteTable<4> table;
  for (int b = 0; b < 256; ++b)
    for (int p = 0; p < 4; ++p) table[b][p] = colours[(b >> (6 - 2 * p)) & 3];

  const auto memory = video.memory();
  uint32_t* dst = out.pixels.data();
  for (int y = 0; y < 200; ++y) {
    const uint8_t* src = &memory[Video::pixel_offset(0, y)];
    for (int x = 0; x < Video::kBytesPerLine; ++x, dst += 4)
      std::memcpy(dst, table[src[x]].data(), sizeof(uint32_t) * 4);
  }
}

// Mode 6 shows pixel 1 in the colour chosen by bits 0-3 of the background
// value (white after the mode set) and pixel 0 in black.
void render_mode6(const Video& video, Screen& out) {
  const uint32_t colours[2] = {cga_colour(0), cga_colour(video.background())};
  // Built one nibble at a time: a byte is two halves of 4 pixels.
  std::array<std::array<uint32_t, 4>, 16> table;
  for (int n = 0; n < 16; ++n)
    for (int p = 0; p < 4; ++p) table[n][p] = colours[(n >> (3 - p)) & 1];

  const auto memory = video.memory();
  uint32_t* dst = out.pixels.data();
  for (int y = 0; y < 200; ++y) {
    const uint8_t* src = &memory[Video::pixel_offset(0, y)];
    for (int x = 0; x < Video::kBytesPerLine; ++x, dst += 8) {
      std::memcpy(dst, table[src[x] >> 4].data(), sizeof(uint32_t) * 4);
      std::memcpy(dst + 4, table[src[x] & 15].data(), sizeof(uint32_t) * 4);
    }
  }
}

// Text modes: each cell drawn with our font, foreground attribute bits 0-3,
// background bits 4-6 (bit 7 is the blink bit and shows no colour of its
// own). Mode 7 is drawn with the same colours. The cursor is not drawn: the
// program hides it, and a host may overlay it from the video state.
void render_text(const Video& video, Screen& out) {
  const auto memory = video.memory();
  const int width = out.width;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < 80; ++column) {
      const uint8_t ch = memory[(row * 80 + column) * 2];
      const uint8_t attribute = memory[(row * 80 + column) * 2 + 1];
      const uint32_t fg = cga_colour(attribute & 15);
      const uint32_t bg = cga_colour((attribute >> 4) & 7);
      const Glyph& g = glyph(ch);
      for (int line = 0; line < 8; ++line) {
        uint32_t* dst = &out.pixels[(row * 8 + line) * width + column * 8];
        for (int p = 0; p < 8; ++p) dst[p] = (g[line] & (0x80 >> p)) ? fg : bg;
      }
    }
  }
}

}  // namespace

void render_screen(const Video& video, Screen& out) {
  out.width = video.mode() == 4 ? 320 : 640;
  out.height = 200;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  switch (video.mode()) {
    case 4: render_mode4(video, out); break;
    case 6: render_mode6(video, out); break;
    default: render_text(video, out); break;
  }
}

Screen render_screen(const Video& video) {
  Screen screen;
  render_screen(video, screen);
  return screen;
}

}  // namespace wordpal::pc
