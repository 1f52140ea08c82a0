// Teletype output: the text grid of the graphics mode, line ends, wrapping
// and scrolling, and text modes keeping their attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "font.h"
#include "text_encoding.h"
#include "video.h"

namespace wordpal::pc {
namespace {

// Mode 4 packs four 2-bit pixels into each byte, leftmost pixel in the top two bits. x / 4 picks
// the byte and 6 - 2 * (x % 4) the shift: x = 5 reads byte 1 shifted right by 4.
int pixel(const Video& video, int x, int y) {
  const uint8_t byte = video.memory()[Video::pixel_offset(x / 4, y)];
  return (byte >> (6 - 2 * (x % 4))) & 3;
}

void write(Video& video, std::string_view text) {
  // The cast makes bytes above 0x7F reach teletype as codes 0x80-0xFF instead of negative chars.
  for (char c : text) video.teletype(static_cast<uint8_t>(c));
}

// Each test starts in mode 4, where a text cell is 8x8 pixels: cell (row r, column c) covers x
// 8c..8c+7 and y 8r..8r+7.
class GraphicsText : public ::testing::Test {
 protected:
  void SetUp() override { video_.set_mode(4); }
  Video video_;
};

// A pack's text reaches the screen as its encoded bytes, one cell each: the
// codes above 0x7F are letters like any other, not controls.
TEST_F(GraphicsText, AnEncodedAccentedTextDrawsEachLetterInItsOwnCell) {
  // encode_for_screen can refuse a text, so the optional is checked before it is written.
  const auto bytes = encode_for_screen("¿Niño? «Œuf»");
  ASSERT_TRUE(bytes.has_value());
  video_.set_cursor_position(0, 3, 0);
  write(video_, *bytes);
  for (size_t i = 0; i < bytes->size(); ++i) {
    const Glyph& g = glyph(static_cast<uint8_t>((*bytes)[i]));
    // A set glyph bit draws pixel value 3 and a clear bit draws 0: the glyph replaces the cell
    // rather than being ORed over it.
    for (int dy = 0; dy < 8; ++dy)
      for (int dx = 0; dx < 8; ++dx)
        ASSERT_EQ(pixel(video_, static_cast<int>(i) * 8 + dx, 24 + dy),
                  (g[dy] & (0x80 >> dx)) ? 3 : 0)
            << "cell " << i << " at " << dx << "," << dy;
  }
}

TEST_F(GraphicsText, GlyphReplacesItsWholeCellAtRow16Column9) {
  // Starting every pixel at 2 lets the test tell pixels teletype wrote (0 or 3) from ones it left.
  std::ranges::fill(video_.memory(), 0xAA);  // pixel value 2 everywhere
  // Row 16, column 9 is the cell at pixel (72, 128): 16 * 8 and 9 * 8.
  video_.set_cursor_position(0, 16, 9);
  video_.teletype('A');
  const Glyph& a = glyph('A');
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx) {
      const int expected = (a[dy] & (0x80 >> dx)) ? 3 : 0;
      ASSERT_EQ(pixel(video_, 72 + dx, 128 + dy), expected) << dx << "," << dy;
    }
  // One pixel past each edge of the cell still reads 2, so nothing outside the 8x8 cell was
  // touched.
  EXPECT_EQ(pixel(video_, 71, 128), 2);
  EXPECT_EQ(pixel(video_, 80, 128), 2);
  EXPECT_EQ(pixel(video_, 72, 127), 2);
  EXPECT_EQ(pixel(video_, 72, 136), 2);
  EXPECT_EQ(video_.cursor_column(), 10);
}

TEST_F(GraphicsText, TwentyBlanksEraseWhatAPictureDrew) {
  std::ranges::fill(video_.memory(), 0xFF);
  video_.set_cursor_position(0, 16, 9);
  // Twenty cells from column 9 fill columns 9-28, x 72 to 72 + 20 * 8 - 1 = 231; the loop also
  // checks a one-pixel border that must keep value 3.
  write(video_, std::string(20, ' '));
  for (int y = 127; y <= 136; ++y)
    for (int x = 71; x <= 232; ++x) {
      const bool inside = x >= 72 && x <= 231 && y >= 128 && y <= 135;
      ASSERT_EQ(pixel(video_, x, y), inside ? 0 : 3) << x << "," << y;
    }
}

TEST_F(GraphicsText, ThirtyEightCharactersOnTheBottomRowDoNotScroll) {
  video_.set_cursor_position(0, 0, 0);
  video_.teletype('#');
  const auto top = video_.memory()[Video::pixel_offset(0, 1)];
  ASSERT_NE(top, 0);
  video_.set_cursor_position(0, 24, 1);
  // From column 1, 38 characters fill columns 1-38 and stop at column 39 without wrapping, so no
  // line end is reached.
  write(video_, std::string(38, 'W'));
  EXPECT_EQ(video_.memory()[Video::pixel_offset(0, 1)], top);
  EXPECT_EQ(video_.cursor_row(), 24);
  EXPECT_EQ(video_.cursor_column(), 39);
  EXPECT_NE(pixel(video_, 8 + 1, 24 * 8 + 1), 0);  // the W at column 1 is there
}

TEST_F(GraphicsText, LineEndOnTheBottomRowScrollsTheWholeScreen) {
  video_.set_cursor_position(0, 1, 0);
  video_.teletype('#');
  video_.set_cursor_position(0, 24, 5);
  video_.teletype('#');
  std::array<uint8_t, 8> row1{};
  for (int i = 0; i < 8; ++i) row1[i] = video_.memory()[Video::pixel_offset(0, 8 + i)];
  write(video_, "\r\n");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(video_.memory()[Video::pixel_offset(0, i)], row1[i]);
  for (int y = 192; y < 200; ++y)
    for (int b = 0; b < 80; ++b) ASSERT_EQ(video_.memory()[Video::pixel_offset(b, y)], 0);
  EXPECT_NE(pixel(video_, 5 * 8 + 1, 23 * 8 + 1), 0);  // the bottom '#' moved up a row
  EXPECT_EQ(video_.cursor_row(), 24);
  EXPECT_EQ(video_.cursor_column(), 0);
}

TEST_F(GraphicsText, LineFeedAboveTheBottomOnlyMovesDown) {
  video_.set_cursor_position(0, 3, 7);
  video_.teletype('\n');
  EXPECT_EQ(video_.cursor_row(), 4);
  EXPECT_EQ(video_.cursor_column(), 7);
  video_.teletype('\r');
  EXPECT_EQ(video_.cursor_column(), 0);
  // Backspace at column 0 stays at column 0; after 'x' moves the cursor to column 1 it goes back
  // to 0.
  video_.teletype('\b');
  EXPECT_EQ(video_.cursor_column(), 0);
  video_.teletype('x');
  video_.teletype('\b');
  EXPECT_EQ(video_.cursor_column(), 0);
  video_.teletype('\a');  // the bell draws nothing
  EXPECT_EQ(video_.cursor_column(), 0);
}

TEST_F(GraphicsText, WritingWrapsAfterColumn39) {
  video_.set_cursor_position(0, 5, 39);
  video_.teletype('X');
  EXPECT_EQ(video_.cursor_row(), 6);
  EXPECT_EQ(video_.cursor_column(), 0);
  EXPECT_NE(pixel(video_, 39 * 8 + 1, 5 * 8 + 1), 0);

  // The 17 blanks that run past column 39 go on at column 0 of the next row.
  std::ranges::fill(video_.memory(), 0xFF);
  // From column 30, 10 blanks fill columns 30-39 and the other 7 fill columns 0-6 of row 21,
  // leaving the cursor at column 7; pixel (55, 175) is the last of column 6 and (56, 168) the
  // first untouched one.
  video_.set_cursor_position(0, 20, 30);
  write(video_, std::string(17, ' '));
  EXPECT_EQ(video_.cursor_row(), 21);
  EXPECT_EQ(video_.cursor_column(), 7);
  EXPECT_EQ(pixel(video_, 6 * 8 + 7, 21 * 8 + 7), 0);
  EXPECT_EQ(pixel(video_, 7 * 8, 21 * 8), 3);
}

// Mode 3 keeps each cell as a character byte then an attribute byte; teletype writes only the
// character, so the 0x1E set beforehand survives.
TEST(TextModeText, CharactersKeepTheCellAttributeAndWrapAfterColumn79) {
  Video video;  // mode 3
  video.memory()[1] = 0x1E;
  video.teletype('H');
  EXPECT_EQ(video.memory()[0], 'H');
  EXPECT_EQ(video.memory()[1], 0x1E);
  video.set_cursor_position(0, 2, 79);
  video.teletype('Z');
  // Row 2, column 79 is cell 2 * 80 + 79, whose character byte is at twice that.
  EXPECT_EQ(video.memory()[(2 * 80 + 79) * 2], 'Z');
  EXPECT_EQ(video.cursor_row(), 3);
  EXPECT_EQ(video.cursor_column(), 0);
}

TEST(TextModeText, LineEndOnRow24ScrollsWithAnAttribute7BlankRow) {
  Video video;
  video.set_cursor_position(0, 1, 0);
  video.teletype('Q');
  // Row 24 is given attribute 0x4F so the test shows the scrolled-in row uses attribute 7, not
  // what was there.
  for (int c = 0; c < 80; ++c) video.memory()[(24 * 80 + c) * 2 + 1] = 0x4F;
  video.set_cursor_position(0, 24, 0);
  video.teletype('\n');
  EXPECT_EQ(video.memory()[0], 'Q');
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(video.memory()[(24 * 80 + c) * 2], 0x20);
    EXPECT_EQ(video.memory()[(24 * 80 + c) * 2 + 1], 7);
  }
}

TEST(Mode6Text, GlyphRowsAreOneBytePerLine) {
  Video video;
  video.set_mode(6);
  video.set_cursor_position(0, 1, 3);
  video.teletype('M');
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(video.memory()[Video::pixel_offset(3, 8 + i)], glyph('M')[i]);
}

TEST(OffScreenCursor, DrawsNothingOutsideTheScreen) {
  Video video;
  video.set_mode(4);
  // Row 200, column 100 is past both edges; teletype draws nothing there, leaving the memory
  // set_mode cleared.
  video.set_cursor_position(0, 200, 100);
  video.teletype('A');
  EXPECT_TRUE(std::ranges::all_of(video.memory(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace wordpal::pc
