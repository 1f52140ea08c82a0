// Our 8x8 character set: complete, distinct, and shaped for reading.
#include <gtest/gtest.h>

#include <string_view>

#include "font.h"

namespace wordpal::pc {
namespace {

bool blank(const Glyph& g) {
  for (uint8_t row : g)
    if (row) return false;
  return true;
}

TEST(Font, EveryPrintableCharacterHasItsOwnDrawing) {
  EXPECT_TRUE(blank(glyph(' ')));
  for (int a = 33; a < 127; ++a) {
    EXPECT_FALSE(blank(glyph(static_cast<uint8_t>(a)))) << char(a);
    for (int b = a + 1; b < 127; ++b)
      EXPECT_NE(glyph(static_cast<uint8_t>(a)), glyph(static_cast<uint8_t>(b)))
          << char(a) << char(b);
  }
}

TEST(Font, ControlCodesAreBlankAndHighCodesAreNotInvisible) {
  for (int c = 0; c < 32; ++c) EXPECT_TRUE(blank(glyph(static_cast<uint8_t>(c)))) << c;
  for (int c = 127; c < 256; ++c) EXPECT_FALSE(blank(glyph(static_cast<uint8_t>(c)))) << c;
}

TEST(Font, OnlyDescendersReachTheBottomLine) {
  for (char c = 'a'; c <= 'z'; ++c) {
    const bool descends = std::string_view("gjpqy").find(c) != std::string_view::npos;
    EXPECT_EQ(glyph(static_cast<uint8_t>(c))[7] != 0, descends) << c;
  }
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(glyph(static_cast<uint8_t>(c))[7], 0) << c;
  for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(glyph(static_cast<uint8_t>(c))[7], 0) << c;
}

TEST(Font, LettersAndDigitsLeaveTheRightColumnFreeSoNeighboursNeverTouch) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const bool alnum =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!alnum) continue;
    for (uint8_t row : glyph(static_cast<uint8_t>(c))) EXPECT_EQ(row & 1, 0) << ch;
  }
}

TEST(Font, LookalikesDifferInMoreThanAPixel) {
  auto differing = [](char a, char b) {
    int n = 0;
    for (int r = 0; r < 8; ++r)
      n +=
          __builtin_popcount(glyph(static_cast<uint8_t>(a))[r] ^ glyph(static_cast<uint8_t>(b))[r]);
    return n;
  };
  EXPECT_GE(differing('0', 'O'), 4);
  EXPECT_GE(differing('1', 'l'), 4);
  EXPECT_GE(differing('1', 'I'), 4);
  EXPECT_GE(differing('l', 'I'), 4);
  EXPECT_GE(differing('o', 'O'), 4);
  EXPECT_GE(differing('5', 'S'), 4);
  EXPECT_GE(differing('8', 'B'), 4);
}

}  // namespace
}  // namespace wordpal::pc
