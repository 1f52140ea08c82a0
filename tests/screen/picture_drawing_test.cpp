// draw_picture on frames that lie on the screen: the CGA's interleaved rows,
// byte placement, frames after the first, and the two modes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kit/machine.h"
#include "screen/picture.h"

namespace wordpal::test {
namespace {

std::vector<uint8_t> video_copy(Machine& m) { return {m.video().begin(), m.video().end()}; }

TEST(DrawPicture, FullScreenFrameFillsBothBanksLineByLine) {
  Machine m;
  set_graphics_mode(m.program, 0);
  // Row r holds the byte r + 1 throughout, so each line shows which row it got.
  const auto picture = make_picture(320, 200, 1, [](int, int i) { return uint8_t(i / 80 + 1); });
  ASSERT_EQ(picture.size(), 16006u);
  draw_picture(m.program, 0, 0, picture, DRAW_COPY, 1);

  // An even line y starts at (y / 2) * 80 and an odd line at 0x2000 + (y / 2) * 80. For example,
  // 198 gives 99 * 80 = 0x1EF0, and 199 gives 0x3EF0.
  const std::array<std::pair<int, int>, 5> rows_at = {
      {{0, 0x0000}, {1, 0x2000}, {2, 80}, {198, 0x1EF0}, {199, 0x3EF0}}};
  for (auto [row, offset] : rows_at) {
    EXPECT_EQ(m.video()[offset], row + 1) << "row " << row;
    EXPECT_EQ(m.video()[offset + 79], row + 1) << "row " << row;
  }
  for (int y = 0; y < 200; ++y)
    for (int col = 0; col < 80; ++col) ASSERT_EQ(m.screen_byte(col, y), y + 1) << y << "," << col;
  // The 192 bytes past each bank's 100 lines are not the screen's.
  for (int i = 8000; i < 0x2000; ++i) EXPECT_EQ(m.video()[i], 0);
  for (int i = 0x2000 + 8000; i < 0x4000; ++i) EXPECT_EQ(m.video()[i], 0);
}

TEST(DrawPicture, OddLineStartsInTheOddBank) {
  Machine m;
  const auto picture = make_picture(8, 2, 1, [](int, int i) { return uint8_t(0xA0 + i); });
  draw_picture(m.program, 272, 163, picture, DRAW_COPY, 1);
  const int col = 272 / 4;
  EXPECT_EQ(m.video()[0x2000 + 81 * 80 + col], 0xA0);
  EXPECT_EQ(m.video()[0x2000 + 81 * 80 + col + 1], 0xA1);
  EXPECT_EQ(m.video()[82 * 80 + col], 0xA2);
  EXPECT_EQ(m.video()[82 * 80 + col + 1], 0xA3);
}

TEST(DrawPicture, PlacesByWholeBytes) {
  const auto picture = make_picture(16, 3, 1, [](int, int i) { return uint8_t(0x11 * (i + 1)); });
  // Each pair has the same byte column (36 and 37 give 9, 272 and 275 give 68), so the drawings
  // must match exactly.
  const std::array<std::pair<int16_t, int16_t>, 2> same_place = {{{36, 37}, {272, 275}}};
  for (auto [x, x_off] : same_place) {
    Machine a, b;
    fill_video(a);
    fill_video(b);
    draw_picture(a.program, x, 10, picture, DRAW_COPY, 1);
    draw_picture(b.program, x_off, 10, picture, DRAW_COPY, 1);
    EXPECT_EQ(video_copy(a), video_copy(b)) << x << " vs " << x_off;
    EXPECT_EQ(a.screen_byte(x / 4, 10), 0x11);
  }
}

TEST(DrawPicture, WidthNotAMultipleOfFourLosesItsLastPixels) {
  Machine m;
  fill_video(m);
  const uint8_t right_of_it = m.screen_byte(11, 21);
  // Width 6 is 1 byte a row: the rows are taken 1 byte apart.
  const std::vector<uint8_t> picture = {6, 0, 2, 0, 0, 0, 0xAB, 0xCD};
  draw_picture(m.program, 40, 20, picture, DRAW_COPY, 1);
  EXPECT_EQ(m.screen_byte(10, 20), 0xAB);
  EXPECT_EQ(m.screen_byte(10, 21), 0xCD);
  // Byte column 11 lies to the right of the one-byte row, so it keeps its filled value.
  EXPECT_EQ(m.screen_byte(11, 21), right_of_it);
}

TEST(DrawPicture, LaterFramesFollowFrameOneSizeAndSkipTheirOwnHeaders) {
  // Width 8, height 2: 10 bytes a frame. Frame 2's header says width 0,
  // which would draw nothing if it were read.
  std::vector<uint8_t> picture = {8, 0, 2, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0,  0,  0,
                                  0, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 9, 10, 11, 12};
  Machine m;
  draw_picture(m.program, 0, 0, picture, DRAW_COPY, 2);
  EXPECT_EQ(m.screen_byte(0, 0), 5);  // byte 16 of the picture
  EXPECT_EQ(m.screen_byte(1, 0), 6);
  EXPECT_EQ(m.screen_byte(0, 1), 7);
  EXPECT_EQ(m.screen_byte(1, 1), 8);
  draw_picture(m.program, 0, 0, picture, DRAW_COPY, 3);
  EXPECT_EQ(m.screen_byte(0, 0), 9);
  EXPECT_EQ(m.screen_byte(1, 1), 12);
}

TEST(DrawPicture, CopyIsOpaqueAndXorUndoesItself) {
  // Width 24 is 6 bytes a row over 10 rows, at x = 100, which is byte column 25. Byte 3 is zero,
  // so the test can show that copy writes zeros too.
  const auto picture =
      make_picture(24, 10, 1, [](int, int i) { return i == 3 ? uint8_t(0) : uint8_t(i * 37 + 1); });
  Machine m;
  fill_video(m);
  const auto before = video_copy(m);

  draw_picture(m.program, 100, 51, picture, DRAW_XOR, 1);
  EXPECT_NE(video_copy(m), before);
  draw_picture(m.program, 100, 51, picture, DRAW_XOR, 1);
  EXPECT_EQ(video_copy(m), before);

  // Copy replaces, zero bytes included; XOR of the same frame leaves 0.
  draw_picture(m.program, 100, 51, picture, DRAW_COPY, 1);
  // picture[6] is the first pixel byte, right after the 6-byte header.
  EXPECT_EQ(m.screen_byte(25, 51 + 0), picture[6]);
  EXPECT_EQ(m.screen_byte(25 + 3, 51), 0);  // the frame's zero byte
  draw_picture(m.program, 100, 51, picture, DRAW_XOR, 1);
  // Copy followed by XOR of the same frame cancels to zero over all 6 by 10 bytes.
  for (int y = 51; y < 61; ++y)
    for (int col = 25; col < 31; ++col) EXPECT_EQ(m.screen_byte(col, y), 0) << col << "," << y;
  // The four bytes just outside the rectangle, on the left, right, top and bottom, keep their
  // earlier contents.
  EXPECT_EQ(m.screen_byte(24, 51), before[pc::Video::pixel_offset(24, 51)]);
  EXPECT_EQ(m.screen_byte(31, 51), before[pc::Video::pixel_offset(31, 51)]);
  EXPECT_EQ(m.screen_byte(25, 50), before[pc::Video::pixel_offset(25, 50)]);
  EXPECT_EQ(m.screen_byte(25, 61), before[pc::Video::pixel_offset(25, 61)]);
}

TEST(DrawPicture, ZerosAndUnknownModesDrawNothing) {
  const auto real = make_picture(8, 4, 1, [](int, int) { return uint8_t(0xFF); });
  struct Case {
    std::vector<uint8_t> picture;
    DrawMode mode;
  };
  // The two all-zero buffers have width 0 in their headers. The real frame is tried with mode
  // values that the test expects neither copy nor XOR to accept.
  const std::vector<Case> cases = {
      {std::vector<uint8_t>(282, 0), DRAW_COPY},
      {std::vector<uint8_t>(4932, 0), DRAW_XOR},
      {real, DrawMode{0}},
      {real, DrawMode{2}},
      {real, DrawMode{4}},
      {real, DrawMode{-1}},
      {real, DrawMode{0x0101}},
  };
  for (const Case& c : cases) {
    Machine m;
    fill_video(m);
    const auto before = video_copy(m);
    draw_picture(m.program, 0, 0, c.picture, c.mode, 1);
    EXPECT_EQ(video_copy(m), before) << "mode " << c.mode << ", " << c.picture.size() << " bytes";
  }
}

TEST(DrawPicture, LeavesThePictureAndTheBiosStateAlone) {
  Machine m;
  set_graphics_mode(m.program, 0);
  // Background 20 and cursor (5, 7) are set so that any change to them made by drawing would show.
  set_colours(m.program, 20, 0);
  set_cursor(m.program, 5, 7);
  const auto picture = make_picture(32, 8, 3, [](int f, int i) { return uint8_t(f * 16 + i); });
  const auto kept = picture;
  draw_picture(m.program, 8, 8, picture, DRAW_COPY, 3);
  EXPECT_EQ(picture, kept);
  // set_graphics_mode(…, 0) has put the video in mode 4, and drawing must not change it.
  EXPECT_EQ(m.pc.video().mode(), 4);
  EXPECT_EQ(m.pc.video().background(), 20);
  EXPECT_EQ(m.pc.video().cursor_row(), 5);
  EXPECT_EQ(m.pc.video().cursor_column(), 7);
}

}  // namespace
}  // namespace wordpal::test
