// Our 8x8 character set: complete, distinct, and shaped for reading.
#include <gtest/gtest.h>

#include <string_view>

#include "font.h"
#include "text_encoding.h"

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
  // 0xA0 is the no-break space, as blank as the space.
  for (int c = 127; c < 256; ++c) EXPECT_EQ(blank(glyph(static_cast<uint8_t>(c))), c == 0xA0) << c;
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

uint8_t byte_of(char32_t c) {
  const auto b = screen_byte(c);
  EXPECT_TRUE(b.has_value()) << static_cast<unsigned>(c);
  return b.value_or(0);
}

const Glyph& drawing(char32_t c) { return glyph(byte_of(c)); }

int differing(uint8_t a, uint8_t b) {
  int n = 0;
  for (int r = 0; r < 8; ++r) n += __builtin_popcount(glyph(a)[r] ^ glyph(b)[r]);
  return n;
}

// Every character the screen's encoding accepts is drawn, in a drawing of its
// own that differs from every other in more than a pixel; every code it does not accept shows the box, so text that slipped past
// the encoding is seen to be wrong rather than read as some other letter.
TEST(Font, EveryCharacterTheEncodingAcceptsHasItsOwnDrawing) {
  const Glyph& box = glyph(0x7F);
  for (int a = 0x7F; a < 256; ++a) {
    const bool accepted = character_of(static_cast<uint8_t>(a)).has_value();
    EXPECT_EQ(glyph(static_cast<uint8_t>(a)) == box, !accepted) << a;
  }
  for (int a = 33; a < 256; ++a) {
    if (a == 0xA0 || !character_of(static_cast<uint8_t>(a))) continue;
    for (int b = a + 1; b < 256; ++b) {
      if (!character_of(static_cast<uint8_t>(b))) continue;
      EXPECT_GE(differing(static_cast<uint8_t>(a), static_cast<uint8_t>(b)), 2) << a << " " << b;
    }
  }
}

// An accent is the same mark on every letter, small or capital, in the top
// two lines; a small letter keeps its own body under it (i without its dot),
// and a capital under an accent is shortened to the small letters' five
// lines but stays a different drawing from its small letter.
TEST(Font, AccentsAreOneMarkOverTheLetterTheyBelongTo) {
  struct Family {
    const char* name;
    std::u32string_view small;
    std::u32string_view bases;
    std::u32string_view capitals;
  };
  const Family families[] = {
      {"grave", U"àèìòù", U"aeiou", U"ÀÈÌÒÙ"},        {"acute", U"áéíóú", U"aeiou", U"ÁÉÍÓÚ"},
      {"circumflex", U"âêîôû", U"aeiou", U"ÂÊÎÔÛ"},   {"tilde", U"ãñõ", U"ano", U"ÃÑÕ"},
      {"diaeresis", U"äëïöüÿ", U"aeiouy", U"ÄËÏÖÜŸ"},
  };
  for (const Family& f : families) {
    const Glyph& mark = drawing(f.small[0]);
    for (size_t i = 0; i < f.small.size(); ++i) {
      const Glyph& accented = drawing(f.small[i]);
      const Glyph& base = drawing(f.bases[i]);
      const Glyph& capital = drawing(f.capitals[i]);
      const char letter = static_cast<char>(f.bases[i]);
      EXPECT_NE(accented, base) << f.name << " " << letter;
      EXPECT_NE(capital, accented) << f.name << " " << letter;
      for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(accented[r], mark[r]) << f.name << " " << letter << " row " << r;
        EXPECT_EQ(capital[r], mark[r]) << f.name << " capital " << letter << " row " << r;
      }
      for (int r = 2; r < 8; ++r) EXPECT_EQ(accented[r], base[r]) << f.name << " " << letter;
      EXPECT_EQ(capital[7], 0) << f.name << " capital " << letter;
    }
  }
}

TEST(Font, NewLettersKeepTheLineRulesOfTheOldOnes) {
  const std::u32string_view letters = U"ÀÁÂÃÄÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜßàáâãäæçèéêëìíîïñòóôõöùúûüÿŒœŸ";
  const std::u32string_view below = U"Ççÿ";  // the cedillas and y's tail
  for (char32_t c : letters) {
    const Glyph& g = drawing(c);
    for (uint8_t row : g) EXPECT_EQ(row & 1, 0) << static_cast<unsigned>(c);
    EXPECT_EQ(g[7] != 0, below.find(c) != std::u32string_view::npos) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace wordpal::pc
