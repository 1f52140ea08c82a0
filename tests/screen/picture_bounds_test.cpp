// draw_picture given damaged or hostile headers, frame numbers and places:
// it never reads past the picture (ASan watches the exact-size buffers), and
// it clips at the screen's edges instead of writing beyond a line or past
// line 199.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/machine.h"
#include "screen/picture.h"

namespace wordpal::test {
namespace {

// Every byte except the width and height words is EEh, so the frame headers and pixels are filler.
// Width 16 by height 4 is 4 bytes a row, and each frame is 6 + 16 = 22 bytes.
std::vector<uint8_t> header_only(int16_t width, uint16_t height, std::size_t size) {
  std::vector<uint8_t> bytes(size, 0xEE);
  bytes[0] = uint8_t(width);
  bytes[1] = uint8_t(uint16_t(width) >> 8);
  bytes[2] = uint8_t(height);
  bytes[3] = uint8_t(height >> 8);
  return bytes;
}

// Each case is refused before any write. Width 4 by height 65535 is 65535 bytes, and with the 6
// header bytes that wraps in 16 bits to 5. Frames below 1, frames past the buffer's end, widths
// under 4 and height 0 draw nothing.
TEST(DrawPictureBounds, FramesThatDoNotFitTheirBufferDrawNothing) {
  struct Case {
    std::string what;
    std::vector<uint8_t> picture;
    int16_t frame;
  };
  const std::vector<Case> cases = {
      {"frame 1 one byte short", header_only(16, 4, 6 + 16 - 1), 1},
      {"frame 3 of two frames", header_only(16, 4, 2 * 22), 3},
      {"frame 2 one byte short", header_only(16, 4, 2 * 22 - 1), 2},
      {"frame 0", header_only(16, 4, 22), 0},
      {"frame -1", header_only(16, 4, 22), -1},
      {"frame 32767", header_only(16, 4, 22), 32767},
      {"height 65535 (16-bit size wraps to 5)", header_only(4, 0xFFFF, 16006), 1},
      {"frame 2 at a 16-bit wrap", header_only(4, 0xFFFF, 16006), 2},
      {"width 32764, height 65535", header_only(32764, 0xFFFF, 16006), 1},
      {"width below 4", header_only(3, 10, 100), 1},
      {"width negative", header_only(-4, 10, 100), 1},
      {"width -32768", header_only(-32768, 10, 100), 1},
      {"height 0", header_only(320, 0, 100), 1},
      {"shorter than a header", std::vector<uint8_t>{8, 0, 1}, 1},
      {"empty", std::vector<uint8_t>{}, 1},
  };
  // Each case is tried in both modes, and the video memory is compared byte for byte with a copy
  // taken before drawing.
  for (const Case& c : cases) {
    for (DrawMode mode : {DRAW_COPY, DRAW_XOR}) {
      Machine m;
      fill_video(m);
      const std::vector<uint8_t> before(m.video().begin(), m.video().end());
      draw_picture(m.program, 0, 0, c.picture, mode, c.frame);
      EXPECT_TRUE(std::equal(before.begin(), before.end(), m.video().begin())) << c.what;
    }
  }
}

// Frame 2 of width 16 ends exactly at byte 44, the buffer's size, so it is drawn.
TEST(DrawPictureBounds, AFrameThatExactlyFillsItsBufferDraws) {
  Machine m;
  auto picture = header_only(16, 4, 2 * 22);
  draw_picture(m.program, 0, 0, picture, DRAW_COPY, 2);
  // Row 3's first and last bytes (columns 0 and 3) carry the filler EEh, so all four rows were
  // drawn.
  EXPECT_EQ(m.screen_byte(0, 3), 0xEE);
  EXPECT_EQ(m.screen_byte(3, 3), 0xEE);
}

// Which of the frame's bytes land where, for frames partly off the screen.
// The frame's byte (r, i) holds r * 16 + i + 1 so every byte is told apart.
struct Placement {
  std::string what;
  int16_t x, y, width, height;
};

class DrawPictureClipping : public ::testing::TestWithParam<Placement> {};

TEST_P(DrawPictureClipping, DrawsExactlyTheBytesOnTheScreen) {
  const Placement& c = GetParam();
  const int row_bytes = c.width / 4;
  // The pattern gives byte k of the frame the value (row * 16 + column + 1), so an expected value
  // can be worked out for any screen byte.
  const auto picture = make_picture(c.width, c.height, 1, [&](int, int k) {
    return uint8_t((k / row_bytes) * 16 + (k % row_bytes) + 1);
  });
  for (DrawMode mode : {DRAW_COPY, DRAW_XOR}) {
    Machine m;  // video memory starts at zero, so XOR shows the bytes too
    m.pc.set_video_mode(4);
    draw_picture(m.program, c.x, c.y, picture, mode, 1);
    // The shift floors, so x = -1 gives byte column -1 and x = 319 gives 79: the two low bits of x
    // are dropped.
    const int col0 = c.x >> 2;
    for (int y = 0; y < 200; ++y) {
      for (int col = 0; col < 80; ++col) {
        const int r = y - c.y, i = col - col0;
        // A screen byte belongs to the frame when its line and byte column fall inside the frame's
        // rows and row bytes. Every other byte must still be 0.
        const bool inside = r >= 0 && r < c.height && i >= 0 && i < row_bytes;
        const int expected = inside ? uint8_t(r * 16 + i + 1) : 0;
        ASSERT_EQ(m.screen_byte(col, y), expected) << c.what << " at line " << y << " byte " << col;
      }
    }
    // Each bank holds 100 lines of 80 bytes, which is 8000 bytes. The rest of the bank, up to
    // 0x2000 or 0x4000, must never be written.
    for (int i = 8000; i < 0x2000; ++i) ASSERT_EQ(m.video()[i], 0) << c.what;
    for (int i = 0x2000 + 8000; i < 0x4000; ++i) ASSERT_EQ(m.video()[i], 0) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    PartlyOffTheScreen, DrawPictureClipping,
    ::testing::Values(
        Placement{"right edge: only the first byte", 316, 10, 16, 3},
        Placement{"right edge, x not on a byte", 319, 10, 16, 3},
        Placement{"left edge", -8, 10, 16, 3}, Placement{"left edge, x = -1", -1, 10, 16, 3},
        Placement{"bottom edge", 40, 198, 16, 4},
        Placement{"bottom edge from an odd line", 40, 199, 16, 4},
        Placement{"top edge", 40, -2, 16, 5}, Placement{"corner", -4, -3, 16, 5},
        Placement{"wider than the screen", -12, 100, 400, 2},
        Placement{"far right", 32767, 0, 16, 2}, Placement{"far left", -32768, 0, 16, 2},
        Placement{"far below", 0, 32767, 16, 2}, Placement{"far above", 0, -32768, 16, 2},
        Placement{"wholly on the screen", 304, 196, 16, 4}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace wordpal::test
