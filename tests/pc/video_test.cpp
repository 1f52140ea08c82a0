// Video memory layout, mode sets, clearing and scrolling of the CGA model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "video.h"

namespace wordpal::pc {
namespace {

// The 2-bit pixel value at (x, y) in mode 4.
int pixel(const Video& video, int x, int y) {
  // Same 2-bit unpacking as above: byte x / 4, shift 6 - 2 * (x % 4).
  const uint8_t byte = video.memory()[Video::pixel_offset(x / 4, y)];
  return (byte >> (6 - 2 * (x % 4))) & 3;
}

// Only bytes that pixel_offset maps to are visited, 80 per line over 200 lines, so any bytes
// between the two banks are not checked.
bool all_pixel_bytes(const Video& video, uint8_t value) {
  for (int y = 0; y < 200; ++y)
    for (int b = 0; b < 80; ++b)
      if (video.memory()[Video::pixel_offset(b, y)] != value) return false;
  return true;
}

// Text memory is 2000 cells of two bytes: character at 2i, attribute at 2i + 1.
bool all_text_cells(const Video& video, uint8_t ch, uint8_t attribute) {
  for (int i = 0; i < 80 * 25; ++i)
    if (video.memory()[2 * i] != ch || video.memory()[2 * i + 1] != attribute) return false;
  return true;
}

// Even lines lie in the bank at 0 and odd lines in the bank at 0x2000, each at (y / 2) * 80 +
// x_byte: y = 163 is odd, so 0x2000 + 81 * 80 + 68.
TEST(VideoLayout, RowsLieInTheirBanksAsTheCgaHoldsThem) {
  struct Case {
    int x_byte, y, offset;
  };
  const Case cases[] = {
      {0, 0, 0x0000},
      {0, 1, 0x2000},
      {0, 2, 80},
      {0, 198, 0x1EF0},
      {0, 199, 0x3EF0},
      {79, 199, 0x3F3F},
      {68, 163, 0x2000 + 81 * 80 + 68},
      {68, 164, 82 * 80 + 68},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Video::pixel_offset(c.x_byte, c.y), c.offset) << "y=" << c.y << " byte=" << c.x_byte;
}

TEST(VideoModes, StartsAsDosLeavesTheScreen) {
  Video video;
  EXPECT_EQ(video.mode(), 3);
  EXPECT_EQ(video.columns(), 80);
  EXPECT_TRUE(all_text_cells(video, 0x20, 7));
  EXPECT_EQ(video.cursor_row(), 0);
  EXPECT_EQ(video.cursor_column(), 0);
  EXPECT_EQ(video.background(), 0);
  EXPECT_EQ(video.palette(), 0);
}

TEST(VideoModes, SetModeClearsAndHomesTheCursor) {
  Video video;
  for (uint8_t mode : {4, 3, 7, 6}) {
    // Memory is filled with 0xA5 and the cursor moved first so the test sees set_mode clear both.
    std::ranges::fill(video.memory(), 0xA5);
    video.set_cursor_position(0, 12, 30);
    video.set_mode(mode);
    SCOPED_TRACE(int{mode});
    EXPECT_EQ(video.mode(), mode);
    EXPECT_EQ(video.cursor_row(), 0);
    EXPECT_EQ(video.cursor_column(), 0);
    // Modes 4 and 6 clear to zero bytes; modes 3 and 7 to blanks with attribute 7.
    if (video.graphics())
      EXPECT_TRUE(std::ranges::all_of(video.memory(), [](uint8_t b) { return b == 0; }));
    else EXPECT_TRUE(all_text_cells(video, 0x20, 7));
  }
}

TEST(VideoModes, GetModeReportsColumnsAndUnknownModesFallBackToText) {
  Video video;
  video.set_mode(4);
  EXPECT_EQ(video.get_mode().mode, 4);
  EXPECT_EQ(video.get_mode().columns, 40);
  EXPECT_EQ(video.get_mode().page, 0);
  video.set_mode(6);
  EXPECT_EQ(video.get_mode().columns, 80);
  // Mode 0x13 is not one the model knows, and set_mode leaves it in mode 3 with 80 columns.
  video.set_mode(0x13);
  EXPECT_EQ(video.get_mode().mode, 3);
  EXPECT_EQ(video.get_mode().columns, 80);
}

TEST(VideoColours, BackgroundKeepsItsBrightBitAndPaletteItsLowBit) {
  Video video;
  video.set_mode(4);
  // Background 20 is kept whole, palette 3 is kept as 1, and register 2 changes neither.
  video.set_colour(0, 20);
  video.set_colour(1, 3);
  EXPECT_EQ(video.background(), 20);
  EXPECT_EQ(video.palette(), 1);
  video.set_colour(2, 9);  // no such register
  EXPECT_EQ(video.background(), 20);
  EXPECT_EQ(video.palette(), 1);
}

TEST(VideoCursor, ShapeHidesAndOnlyPageZeroMoves) {
  Video video;
  EXPECT_TRUE(video.cursor_visible());
  // Cursor shape 0x2000 hides the cursor, and a position set on page 1 leaves page 0's cursor
  // where it was.
  video.set_cursor_shape(0x2000);
  EXPECT_FALSE(video.cursor_visible());
  video.set_cursor_position(1, 5, 5);
  EXPECT_EQ(video.cursor_row(), 0);
  video.set_cursor_position(0, 5, 6);
  EXPECT_EQ(video.cursor_row(), 5);
  EXPECT_EQ(video.cursor_column(), 6);
}

// Clearing as the program does it: get the mode, blank rows 0-24 of all its
// columns with attribute 7 in text modes and 0 in graphics.
TEST(VideoClear, BlankingTheWholeWindowClearsModes3And7WithAttribute7) {
  for (uint8_t mode : {3, 7}) {
    Video video;
    video.set_mode(mode);
    std::ranges::fill(video.memory(), 0x4E);
    // A count of 0 lines blanks the whole window; its last column comes from get_mode, 80 - 1
    // here.
    video.scroll_up(0, 7, 0, 0, 24, video.get_mode().columns - 1);
    EXPECT_TRUE(all_text_cells(video, 0x20, 7)) << "mode " << int{mode};
  }
}

TEST(VideoClear, BlankingTheWholeWindowInMode4LeavesEveryPixelZero) {
  Video video;
  video.set_mode(4);
  std::ranges::fill(video.memory(), 0xFF);
  // Mode 4 reports 40 columns, and columns 0-39 cover all 80 bytes of each line because a cell
  // column is two bytes (8 pixels of 2 bits); corner pixels in both banks are spot-checked.
  video.scroll_up(0, 0, 0, 0, 24, video.get_mode().columns - 1);
  EXPECT_TRUE(all_pixel_bytes(video, 0));
  for (int x : {0, 160, 319})
    for (int y : {0, 1, 198, 199}) EXPECT_EQ(pixel(video, x, y), 0);
}

TEST(VideoScroll, GraphicsWindowFillsOnlyItsCellsInBothBanks) {
  Video video;
  video.set_mode(4);
  video.scroll_up(0, 0x55, 2, 5, 3, 9);  // rows 2-3 = lines 16-31; cols 5-9 = bytes 10-19
  for (int y = 0; y < 200; ++y)
    for (int b = 0; b < 80; ++b) {
      const bool inside = y >= 16 && y < 32 && b >= 10 && b < 20;
      // The attribute byte is stored as is into every byte of the window, in both banks, and
      // nowhere else.
      ASSERT_EQ(video.memory()[Video::pixel_offset(b, y)], inside ? 0x55 : 0) << b << "," << y;
    }
}

TEST(VideoScroll, BeyondTheScreenIsClampedToIt) {
  Video video;
  video.set_mode(4);
  // Rows and columns past the screen are clamped to row 24 and the last column, so the whole
  // screen is filled rather than nothing.
  video.scroll_up(0, 0xFF, 0, 0, 200, 200);
  EXPECT_TRUE(all_pixel_bytes(video, 0xFF));
  video.set_mode(3);
  video.scroll_up(0, 0x1F, 0, 0, 255, 255);
  EXPECT_TRUE(all_text_cells(video, 0x20, 0x1F));
}

TEST(VideoScroll, ScrollingByLinesMovesRowsUpAndBlanksTheBottom) {
  Video video;  // mode 3
  auto cell = [&](int r, int c) { return video.memory()[(r * 80 + c) * 2]; };
  for (int r = 0; r < 25; ++r) video.memory()[(r * 80 + 3) * 2] = static_cast<uint8_t>('A' + r);
  // Scrolling by 2 moves row r + 2 into row r: 'C' from row 2 reaches row 0 and 'Y' from row 24
  // reaches row 22, while rows 23-24 become blanks with attribute 0x17.
  video.scroll_up(2, 0x17, 0, 0, 24, 79);
  EXPECT_EQ(cell(0, 3), 'C');
  EXPECT_EQ(cell(22, 3), 'Y');
  EXPECT_EQ(cell(23, 3), 0x20);
  EXPECT_EQ(video.memory()[(24 * 80 + 3) * 2 + 1], 0x17);

  video.set_mode(4);
  video.memory()[Video::pixel_offset(0, 8)] = 0x1B;    // row 1, first line
  video.memory()[Video::pixel_offset(79, 15)] = 0xE4;  // row 1, last line (odd bank)
  video.memory()[Video::pixel_offset(0, 199)] = 0x77;  // row 24
  video.scroll_up(1, 0, 0, 0, 24, 39);
  EXPECT_EQ(video.memory()[Video::pixel_offset(0, 0)], 0x1B);
  EXPECT_EQ(video.memory()[Video::pixel_offset(79, 7)], 0xE4);
  EXPECT_EQ(video.memory()[Video::pixel_offset(0, 191)], 0x77);
  EXPECT_EQ(video.memory()[Video::pixel_offset(0, 199)], 0);
}

// Hosts redraw only when the generation moved: a write path that forgot to
// move it would leave a stale window.
struct ScreenChange {
  // Each case pairs a name for the test with one way of changing the screen.
  const char* what;
  void (*change)(Video&);
};

class VideoGeneration : public testing::TestWithParam<ScreenChange> {};

TEST_P(VideoGeneration, EveryWritePathMovesIt) {
  Video v;
  v.set_mode(4);
  uint64_t shown = 0;
  // take_change reports true when the generation differs from `shown` and brings `shown` up to it,
  // so an immediate second call reports false.
  EXPECT_TRUE(v.take_change(shown));
  EXPECT_FALSE(v.take_change(shown)) << "nothing changed since it was shown";
  GetParam().change(v);
  EXPECT_TRUE(v.take_change(shown)) << GetParam().what;
  EXPECT_EQ(shown, v.generation());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, VideoGeneration,
    testing::Values(ScreenChange{"mode", [](Video& v) { v.set_mode(3); }},
                    ScreenChange{"colour", [](Video& v) { v.set_colour(0, 1); }},
                    ScreenChange{"cursor", [](Video& v) { v.set_cursor_position(0, 3, 4); }},
                    ScreenChange{"cursor shape", [](Video& v) { v.set_cursor_shape(0x2000); }},
                    ScreenChange{"scroll", [](Video& v) { v.scroll_up(1, 0, 0, 0, 24, 39); }},
                    ScreenChange{"teletype", [](Video& v) { v.teletype('A'); }},
                    ScreenChange{"memory", [](Video& v) { v.memory()[5] = 1; }}),
    [](const testing::TestParamInfo<ScreenChange>& info) {
      // Parameter names may hold only letters, digits and underscores, so spaces become
      // underscores.
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(VideoGenerationReads, LookingAtTheScreenIsNoChange) {
  Video v;
  uint64_t shown = 0;
  v.take_change(shown);
  // Through a const reference the const memory() is called, which does not move the generation the
  // way writing through the non-const memory() does in the "memory" case.
  const Video& seen = v;
  (void)seen.memory();
  (void)seen.get_mode();
  EXPECT_FALSE(v.take_change(shown));
}

}  // namespace
}  // namespace wordpal::pc
