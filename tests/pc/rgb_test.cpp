// The screen as colours: the CGA colours, palette 0 and 1 in normal and
// bright form, and the image sizes of each mode.
#include <gtest/gtest.h>

#include "font.h"
#include "rgb.h"
#include "video.h"

namespace wordpal::pc {
namespace {

TEST(CgaColours, TheSixteenStandardColours) {
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cga_colour(i), expected[i]) << i;
}

TEST(Mode4Colours, PalettesNormalAndBright) {
  struct Case {
    uint8_t background, palette;
    uint32_t v0, v1, v2, v3;
  };
  const Case cases[] = {
      {0, 0, 0x000000, 0x00AA00, 0xAA0000, 0xAA5500},  // black; green, red, brown
      {20, 0, 0xAA0000, 0x55FF55, 0xFF5555,
       0xFFFF55},                                      // title: red; light green, light red, yellow
      {7, 0, 0xAAAAAA, 0x00AA00, 0xAA0000, 0xAA5500},  // the logo's light grey
      {9, 0, 0x5555FF, 0x00AA00, 0xAA0000, 0xAA5500},  // light blue
      {1, 1, 0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA},  // palette 1: cyan, magenta, light grey
      {16 + 1, 1, 0x0000AA, 0x55FFFF, 0xFF55FF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "background " << int{c.background} << " palette " << int{c.palette});
    EXPECT_EQ(mode4_colour(c.background, c.palette, 0), c.v0);
    EXPECT_EQ(mode4_colour(c.background, c.palette, 1), c.v1);
    EXPECT_EQ(mode4_colour(c.background, c.palette, 2), c.v2);
    EXPECT_EQ(mode4_colour(c.background, c.palette, 3), c.v3);
  }
}

TEST(RenderScreen, Mode4DecodesEveryPixelFromItsBank) {
  Video video;
  video.set_mode(4);
  video.set_colour(0, 20);
  video.set_colour(1, 0);
  // Line 199 (odd bank), bytes 0 and 79: pixel values 0,1,2,3 and 3,2,1,0.
  video.memory()[Video::pixel_offset(0, 199)] = 0b00'01'10'11;
  video.memory()[Video::pixel_offset(79, 199)] = 0b11'10'01'00;
  video.memory()[Video::pixel_offset(40, 2)] = 0b01'00'00'00;
  const Screen screen = render_screen(video);
  ASSERT_EQ(screen.width, 320);
  ASSERT_EQ(screen.height, 200);
  ASSERT_EQ(screen.pixels.size(), 320u * 200u);
  auto at = [&](int x, int y) { return screen.pixels[y * 320 + x]; };
  EXPECT_EQ(at(0, 199), 0xAA0000u);
  EXPECT_EQ(at(1, 199), 0x55FF55u);
  EXPECT_EQ(at(2, 199), 0xFF5555u);
  EXPECT_EQ(at(3, 199), 0xFFFF55u);
  EXPECT_EQ(at(316, 199), 0xFFFF55u);
  EXPECT_EQ(at(319, 199), 0xAA0000u);
  EXPECT_EQ(at(160, 2), 0x55FF55u);
  EXPECT_EQ(at(160, 3), 0xAA0000u);  // the same byte column of the other bank
  EXPECT_EQ(at(0, 0), 0xAA0000u);
}

TEST(RenderScreen, ReusesTheImageAcrossModes) {
  Video video;
  Screen screen;
  render_screen(video, screen);
  EXPECT_EQ(screen.width, 640);
  video.set_mode(4);
  render_screen(video, screen);
  EXPECT_EQ(screen.width, 320);
  EXPECT_EQ(screen.pixels.size(), 320u * 200u);
  video.set_mode(6);
  render_screen(video, screen);
  EXPECT_EQ(screen.width, 640);
  EXPECT_EQ(screen.pixels.size(), 640u * 200u);
}

TEST(RenderScreen, Mode6ShowsOneBitPixelsInWhiteOnBlack) {
  Video video;
  video.set_mode(6);
  video.memory()[Video::pixel_offset(1, 1)] = 0b1000'0001;
  const Screen screen = render_screen(video);
  auto at = [&](int x, int y) { return screen.pixels[y * 640 + x]; };
  EXPECT_EQ(at(8, 1), 0xFFFFFFu);
  EXPECT_EQ(at(9, 1), 0x000000u);
  EXPECT_EQ(at(15, 1), 0xFFFFFFu);
  EXPECT_EQ(at(8, 0), 0x000000u);
}

TEST(RenderScreen, TextModeDrawsGlyphsInTheAttributeColours) {
  Video video;  // mode 3
  video.memory()[(3 * 80 + 10) * 2] = 'H';
  video.memory()[(3 * 80 + 10) * 2 + 1] = 0x9E;  // blink bit, blue on yellow
  const Screen screen = render_screen(video);
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 200);
  const Glyph& h = glyph('H');
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx) {
      const uint32_t expected = (h[dy] & (0x80 >> dx)) ? 0xFFFF55u : 0x0000AAu;
      ASSERT_EQ(screen.pixels[(24 + dy) * 640 + 80 + dx], expected);
    }
  EXPECT_EQ(screen.pixels[0], 0x000000u);  // blank cells: grey on black, no ink
}

}  // namespace
}  // namespace wordpal::pc
