// Setting the modes up, clearing, colours and the text grid of the graphics
// mode as print_text reaches it through DOS display output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/machine.h"
#include "font.h"
#include "screen/picture.h"

namespace wordpal::test {
namespace {

// The character byte a cleared text-mode cell must hold, compared against the even bytes of video
// memory in the text-mode tests.
constexpr uint8_t kBlank = 0x20;

// Compares the 8x8 pixel block of a text cell, at x 8*column and y 8*row, with the font's glyph.
// Bit 7 of each glyph row is the leftmost pixel; a set bit must read 3 and a clear bit 0, so a
// cell with stray lit pixels also fails.
bool cell_shows(Machine& m, int row, int column, uint8_t ch) {
  const pc::Glyph& g = pc::glyph(ch);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (m.pixel(8 * column + c, 8 * row + r) != ((g[r] >> (7 - c)) & 1 ? 3 : 0)) return false;
  return true;
}

// Reads count characters of an 80-column text-mode row starting at column from, taking the even
// byte of each two-byte cell and skipping the attribute bytes.
std::string text_row(Machine& m, int row, int from, int count) {
  std::string s;
  for (int k = from; k < from + count; ++k) s += char(m.video()[(row * 80 + k) * 2]);
  return s;
}

// A full screen of pixel value 3, as if a picture covered it.
void cover_with_picture(Machine& m) {
  // A width of 320 gives 80 bytes per row, and 0xFF in each byte sets all four 2-bit pixels it
  // holds to 3.
  const auto picture = make_picture(320, 200, 1, [](int, int) { return uint8_t(0xFF); });
  draw_picture(m.program, 0, 0, picture, DRAW_COPY, 1);
}

TEST(SetGraphicsMode, LeavesABlankScreenAHiddenCursorAndBlack) {
  Machine m;
  print_text(m.program, "left on the text screen");
  m.pc.set_colour(0, 5);
  m.pc.set_colour(1, 1);
  // Text is printed and colours are set first, so the checks below show that the mode change
  // resets them rather than finding a fresh machine's values.
  set_graphics_mode(m.program, 0);
  const pc::Video& v = m.pc.video();
  EXPECT_EQ(v.mode(), 4);
  EXPECT_EQ(v.cursor_shape(), 0x2000);
  EXPECT_FALSE(v.cursor_visible());
  EXPECT_EQ(v.background(), 0);
  EXPECT_EQ(v.palette(), 0);
  EXPECT_EQ(v.cursor_row(), 0);
  EXPECT_EQ(v.cursor_column(), 0);
  // Mode 4 lines are 80 bytes of four pixels each, so 80 x 200 zero bytes means every pixel is 0.
  for (int y = 0; y < 200; ++y)
    for (int col = 0; col < 80; ++col) ASSERT_EQ(m.screen_byte(col, y), 0);
}

TEST(SetColours, SetsTheBackgroundBeforeThePalette) {
  Machine m;
  set_graphics_mode(m.program, 0);
  m.pc.set_colour(1, 1);
  m.host.events.clear();
  set_colours(m.program, 20, 0);
  // The model notes the colours as the palette is set; had the palette come
  // first, the background would still read 0 there.
  ASSERT_EQ(m.host.count<trace::Colours>(), 1u);
  EXPECT_EQ(std::get<trace::Colours>(m.host.events.back()).background, 20);
  EXPECT_EQ(std::get<trace::Colours>(m.host.events.back()).palette, 0);
  EXPECT_EQ(m.pc.video().background(), 20);
  EXPECT_EQ(m.pc.video().palette(), 0);
}

TEST(ClearScreen, GraphicsModeBlanksEveryPixelAndHomesTheCursor) {
  Machine m;
  set_graphics_mode(m.program, 0);
  set_colours(m.program, 1, 0);
  cover_with_picture(m);
  set_cursor(m.program, 20, 30);
  clear_screen(m.program);
  for (int y = 0; y < 200; ++y)
    for (int col = 0; col < 80; ++col) ASSERT_EQ(m.screen_byte(col, y), 0) << col << "," << y;
  EXPECT_EQ(m.pc.video().cursor_row(), 0);
  EXPECT_EQ(m.pc.video().cursor_column(), 0);
  EXPECT_EQ(m.pc.video().background(), 1);  // the colours are not the clear's
}

TEST(ClearScreen, TextModesBlankWithLightGreyOnBlack) {
  // Both modes start with every cell set to 'x' on attribute 0x1F, so a clear that left any cell
  // alone would fail.
  for (uint8_t mode : {3, 7}) {
    Machine m;
    m.pc.set_video_mode(mode);
    for (int i = 0; i < 80 * 25; ++i) {
      m.video()[2 * i] = 'x';
      m.video()[2 * i + 1] = 0x1F;
    }
    set_cursor(m.program, 12, 40);
    clear_screen(m.program);
    for (int i = 0; i < 80 * 25; ++i) {
      ASSERT_EQ(m.video()[2 * i], kBlank) << "mode " << int{mode} << " cell " << i;
      ASSERT_EQ(m.video()[2 * i + 1], 7) << "mode " << int{mode} << " cell " << i;
    }
    EXPECT_EQ(m.pc.video().cursor_row(), 0);
    EXPECT_EQ(m.pc.video().cursor_column(), 0);
  }
}

TEST(RestoreTextMode, LeavesABlankEightyColumnScreen) {
  Machine m;
  set_graphics_mode(m.program, 0);
  cover_with_picture(m);
  set_cursor(m.program, 10, 10);
  restore_text_mode(m.program);
  EXPECT_EQ(m.pc.video().mode(), 3);
  EXPECT_EQ(m.pc.video().columns(), 80);
  EXPECT_EQ(m.pc.video().cursor_row(), 0);
  EXPECT_EQ(m.pc.video().cursor_column(), 0);
  for (int i = 0; i < 80 * 25; ++i) {
    ASSERT_EQ(m.video()[2 * i], kBlank);
    ASSERT_EQ(m.video()[2 * i + 1], 7);
  }
}

TEST(PrintText, OnlyPercentSIsAConversionAndLineEndsGoOutAsCrLf) {
  struct Case {
    std::string format;
    std::vector<std::string_view> texts;
    std::string row0, row1;
    int end_row, end_column;
  };
  // The row 0 check reads one column past the expected text and wants a blank there, so nothing
  // stray follows it. end_column is where the cursor rests, e.g. 10 after the ten characters of
  // "plain text". Percent signs other than %s print as they stand, and a %s with no text left
  // prints nothing.
  const Case cases[] = {
      {"plain text", {}, "plain text", "", 0, 10},
      {"%s\n", {"apple"}, "apple", "", 1, 0},
      {" %s%s\n", {"The ", "bird"}, " The bird", "", 1, 0},
      {"ab\ncd", {}, "ab", "cd", 1, 2},    // CR first: "cd" starts at column 0
      {"%s|%s|", {"x"}, "x||", "", 0, 3},  // no text left: nothing for it
      {"100% %d %", {}, "100% %d %", "", 0, 9},
      {"%s", {"a\nb"}, "a", "b", 1, 1},  // a line end inside a text too
  };
  for (const Case& c : cases) {
    Machine m;  // text mode 3, where each character lands as a byte
    // Picks the call by how many texts the case has; no case has more than two.
    switch (c.texts.size()) {
      case 0: print_text(m.program, c.format); break;
      case 1: print_text(m.program, c.format, {c.texts[0]}); break;
      default: print_text(m.program, c.format, {c.texts[0], c.texts[1]}); break;
    }
    EXPECT_EQ(text_row(m, 0, 0, int(c.row0.size()) + 1), c.row0 + " ") << c.format;
    if (!c.row1.empty()) {
      EXPECT_EQ(text_row(m, 1, 0, int(c.row1.size())), c.row1) << c.format;
    }
    EXPECT_EQ(m.pc.video().cursor_row(), c.end_row) << c.format;
    EXPECT_EQ(m.pc.video().cursor_column(), c.end_column) << c.format;
  }
}

TEST(TextGrid, TextStartsAtItsCellPixels) {
  Machine m;
  set_graphics_mode(m.program, 0);
  set_cursor(m.program, 16, 9);
  print_text(m.program, "AB");
  EXPECT_TRUE(cell_shows(m, 16, 9, 'A'));  // pixels x 72-79, y 128-135
  EXPECT_TRUE(cell_shows(m, 16, 10, 'B'));
  int lit_outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if ((y < 128 || y > 135 || x < 72 || x > 87) && m.pixel(x, y) != 0) ++lit_outside;
  EXPECT_EQ(lit_outside, 0);
}

TEST(TextGrid, BlanksEraseAPicture) {
  Machine m;
  set_graphics_mode(m.program, 0);
  cover_with_picture(m);
  set_cursor(m.program, 16, 9);
  // Twenty blanks from column 9 cover columns 9-28, x 72 to 231. The loops also check that a
  // one-pixel border around them stays 3, so blanks must write their whole cells and nothing
  // beyond.
  print_text(m.program, std::string(20, ' '));
  for (int y = 127; y <= 136; ++y) {
    for (int x = 71; x <= 232; ++x) {
      const bool erased = y >= 128 && y <= 135 && x >= 72 && x <= 231;
      ASSERT_EQ(m.pixel(x, y), erased ? 0 : 3) << x << "," << y;
    }
  }
}

TEST(TextGrid, ThirtyEightCharactersOnTheBottomRowDoNotScroll) {
  Machine m;
  set_graphics_mode(m.program, 0);
  set_cursor(m.program, 0, 0);
  print_text(m.program, "T");
  set_cursor(m.program, 24, 1);
  // In mode 4 the grid is 40 columns by 25 rows, so 38 characters from column 1 end in column 38
  // and leave the cursor on column 39 without wrapping. The 'T' still showing in row 0 proves
  // there was no scroll.
  print_text(m.program, std::string(38, 'W'));
  EXPECT_TRUE(cell_shows(m, 0, 0, 'T'));
  EXPECT_TRUE(cell_shows(m, 24, 1, 'W'));
  EXPECT_TRUE(cell_shows(m, 24, 38, 'W'));
  EXPECT_TRUE(cell_shows(m, 24, 39, ' '));
  EXPECT_EQ(m.pc.video().cursor_row(), 24);
  EXPECT_EQ(m.pc.video().cursor_column(), 39);
}

TEST(TextGrid, ALineEndOnTheBottomRowScrollsOneRowOfCells) {
  Machine m;
  set_graphics_mode(m.program, 0);
  set_cursor(m.program, 0, 0);
  print_text(m.program, "T");
  set_cursor(m.program, 24, 3);
  // Z lands at row 24, column 3. The line end then scrolls the screen up one cell row, which moves
  // Z to row 23 and leaves the cursor at column 0 of row 24.
  print_text(m.program, "%s\n", {"Z"});
  EXPECT_TRUE(cell_shows(m, 23, 3, 'Z'));
  EXPECT_TRUE(cell_shows(m, 24, 3, ' '));
  EXPECT_TRUE(cell_shows(m, 0, 0, ' '));  // row 0 went off the top
  EXPECT_EQ(m.pc.video().cursor_row(), 24);
  EXPECT_EQ(m.pc.video().cursor_column(), 0);
}

TEST(TextGrid, SeventeenBlanksWrapToTheNextRow) {
  Machine m;
  set_graphics_mode(m.program, 0);
  cover_with_picture(m);
  set_cursor(m.program, 18, 30);
  print_text(m.program, std::string(17, ' '));
  // Columns 30-39 of row 18, then columns 0-6 of row 19.
  for (int x = 0; x < 320; ++x) {
    // Each row is sampled on its middle pixel line, y = 8*row + 4. Columns 30-39 are x 240-319 and
    // columns 0-6 are x 0-55.
    const bool row18 = x >= 240, row19 = x < 56;
    EXPECT_EQ(m.pixel(x, 18 * 8 + 4), row18 ? 0 : 3) << x;
    EXPECT_EQ(m.pixel(x, 19 * 8 + 4), row19 ? 0 : 3) << x;
  }
  // Seventeen blanks end after column 6 of row 19, so the cursor rests at column 7.
  EXPECT_EQ(m.pc.video().cursor_row(), 19);
  EXPECT_EQ(m.pc.video().cursor_column(), 7);
}

}  // namespace
}  // namespace wordpal::test
