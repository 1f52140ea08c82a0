// Picture files: the byte layout, and PNG -> picture file -> PNG on every screen.

#include <gtest/gtest.h>

#include "file_io.h"
#include "pic_fixtures.h"
#include "picture_file.h"
#include "png_io.h"

namespace {

using pic_test::pattern;
using pic_test::run;
using pic_test::ScratchDir;

// Each pixel takes two bits, four to a byte, leftmost first: row 0 of frame 1 holds 3,2,1,0, which
// packs to 0xE4, and 0,0,0,1, which packs to 0x01.
TEST(PictureFile, BytesAreHeaderThenRowsLeftmostPixelInTopBits) {
  pic::PixelImage strip(16, 2);  // two frames of 8x2
  const uint8_t row0[8] = {3, 2, 1, 0, 0, 0, 0, 1};
  for (int x = 0; x < 8; ++x) strip.at(x, 0) = row0[x];
  // Column 8 is the first column of the second 8-wide frame, so the value 2 lands in the top bits
  // of that frame's second row, as 0x80.
  strip.at(8, 1) = 2;  // frame 2, row 1, leftmost pixel
  const std::vector<uint8_t> bytes = pic::encode_picture(strip, 2, "fixture");
  const std::vector<uint8_t> expected = {
      8, 0, 2, 0, 0, 0, 0xE4, 0x01, 0x00, 0x00,   // frame 1: header, rows
      8, 0, 2, 0, 0, 0, 0x00, 0x00, 0x80, 0x00};  // frame 2 carries its own header
  EXPECT_EQ(bytes, expected);

  // Decoding joins the frames back side by side into the same 16x2 strip.
  const pic::DecodedPicture back = pic::decode_picture(bytes, "fixture");
  EXPECT_EQ(back.frames(), 2);
  EXPECT_EQ(back.strip.values, strip.values);
}

TEST(PictureFile, RoundTripsThroughPngOnEveryScreen) {
  struct Case {
    const char* screen;
    int width, height, frames;
  };
  const Case cases[] = {
      {"activity", 312, 63, 3}, {"menu", 48, 23, 1}, {"title", 320, 200, 1}, {"logo", 8, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ScratchDir dir;
    const pic::Screen screen = *pic::parse_screen(c.screen);
    // Seeding the pattern with the width gives each screen a different pattern.
    const pic::PixelImage source = pattern(c.width, c.height, c.width);
    pic::write_png(dir / "in.png", pic::to_colours(source, screen));

    ASSERT_EQ(run({"encode", "--screen", c.screen, "--frames", std::to_string(c.frames),
                   dir / "in.png", dir / "file"})
                  .status,
              0);
    const std::vector<uint8_t> file = pic_test::read_file(dir / "file");
    // Each frame is a 6-byte header plus rows at four pixels a byte: the activity screen's 3
    // frames of 104x63 take 3 * (6 + 1638) = 4932 bytes.
    EXPECT_EQ(file.size(),
              static_cast<std::size_t>(c.frames) * (6 + c.height * (c.width / c.frames) / 4));

    ASSERT_EQ(run({"decode", "--screen", c.screen, dir / "file", dir / "out.png"}).status, 0);
    const pic::ColourImage out = pic::read_png(dir / "out.png");
    // Both the values read back and the exact colours written must match the source.
    EXPECT_EQ(pic::to_pixel_values(out, screen, "out.png").values, source.values);
    EXPECT_EQ(out.argb, pic::to_colours(source, screen).argb);
  }
}

TEST(PictureFile, ScreenColoursMapToTheirValues) {
  // Black is value 0 on the activities' screen, but not a colour of the menu.
  pic::ColourImage image{4, 1, {0xFF000000, 0xFF00AA00, 0xFFAA0000, 0xFFAA5500}};
  EXPECT_EQ(pic::to_pixel_values(image, pic::Screen::Activity, "x").values,
            (std::vector<uint8_t>{0, 1, 2, 3}));
  // On the menu, value 0 is 0xFF0000AA, so black is swapped out for it.
  image.argb[0] = 0xFF0000AA;
  EXPECT_EQ(pic::to_pixel_values(image, pic::Screen::Menu, "x").values,
            (std::vector<uint8_t>{0, 1, 2, 3}));
  // The title screen has four colours of its own, with 0xFFAA0000 as value 0.
  pic::ColourImage title{4, 1, {0xFFAA0000, 0xFF55FF55, 0xFFFF5555, 0xFFFFFF55}};
  EXPECT_EQ(pic::to_pixel_values(title, pic::Screen::Title, "x").values,
            (std::vector<uint8_t>{0, 1, 2, 3}));
}

}  // namespace
