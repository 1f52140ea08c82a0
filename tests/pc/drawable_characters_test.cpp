// The characters a word pack may write are the ones the font draws: the
// pack reader's set (src/formats, below the PC) and the font's drawings must
// change together.
#include <gtest/gtest.h>

#include "drawable_text.h"
#include "font.h"

namespace wordpal::pc {
namespace {

TEST(DrawableCharacters, AreTheFontsOwnDrawings) {
  const Glyph& box = glyph(0x7F);  // what a code without a drawing shows
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = glyph(static_cast<uint8_t>(code));
    const auto c = character_of(static_cast<uint8_t>(code));
    // The two spaces are drawn blank; every other drawable character has
    // a drawing of its own.
    const bool drawn = c == U' ' || c == U'\u00A0' || (g != Glyph{} && g != box);
    EXPECT_EQ(c && font_draws(*c), drawn) << "code " << code;
  }
  EXPECT_FALSE(font_draws(U'\u20AC')) << "nothing past the font's 256 codes";
}

}  // namespace
}  // namespace wordpal::pc
