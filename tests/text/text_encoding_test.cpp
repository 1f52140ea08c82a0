// A pack's UTF-8 text as the screen's one byte per character, and back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "text_encoding.h"

namespace wordpal {
namespace {

TEST(TextEncoding, DrawableTextBecomesTheScreensBytes) {
  struct Case {
    std::string_view utf8;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"The cat sat.", "The cat sat."},
      {" ~", " ~"},  // the ends of printable ASCII
      {"¿Dónde está el niño?",
       "\xBF"
       "D\xF3nde est\xE1 el ni\xF1o?"},
      {"¡Mañana!",
       "\xA1Ma\xF1"
       "ana!"},
      {"Ça, c'est l’œuf de l’Œuvre",
       "\xC7"
       "a, c'est l\x92\x9Cuf de l\x92\x8Cuvre"},
      {"«\u00A0Où\u00A0?\u00A0» — là…", "\xAB\xA0O\xF9\xA0?\xA0\xBB \x97 l\xE0\x85"},
      {"Ÿ ÿ Æ æ", "\x9F \xFF \xC6 \xE6"},
      {"Não, o pão é à mão", "N\xE3o, o p\xE3o \xE9 \xE0 m\xE3o"},
      {"Größe Füße",
       "Gr\xF6\xDF"
       "e F\xFC\xDF"
       "e"},
      {"„Haus“ – “so”", "\x84Haus\x93 \x96 \x93so\x94"},
      {"1º 2ª 3° a·b",
       "1\xBA 2\xAA 3\xB0 a\xB7"
       "b"},
      {"ÀÉÎÕÜ àéîõü", "\xC0\xC9\xCE\xD5\xDC \xE0\xE9\xEE\xF5\xFC"},
  };
  for (const Case& c : cases) {
    const auto bytes = encode_for_screen(c.utf8);
    ASSERT_TRUE(bytes.has_value()) << c.utf8;
    EXPECT_EQ(*bytes, c.bytes) << c.utf8;
    EXPECT_EQ(decode_from_screen(*bytes), c.utf8);
  }
}

TEST(TextEncoding, TextTheFontCannotDrawIsRefusedNamingTheCharacterAndItsPlace) {
  struct Case {
    std::string_view utf8;
    char32_t character;
    int column;
    std::string_view named;
  };
  const Case cases[] = {
      {"vache\tnoire", U'\t', 6, "(U+0009)"},
      {"del\x7f", 0x7F, 4, "(U+007F)"},
      {"Łódź", U'Ł', 1, "\"Ł\" (U+0141)"},
      {"smörgåsbord", U'å', 6, "\"å\" (U+00E5)"},  // drawn letters before it pass
      {"5 €", U'€', 3, "\"€\" (U+20AC)"},
      {"Øre", U'Ø', 1, "\"Ø\" (U+00D8)"},
      {"ab😀", U'😀', 3, "\"😀\" (U+1F600)"},
      {"e\u0301", U'\u0301', 2, "\"\u0301\" (U+0301)"},  // decomposed é: write it composed
      {"\u00AD", U'\u00AD', 1, "\"\u00AD\" (U+00AD)"},
      {"\x85", U'\uFFFD', 1, "(U+FFFD)"},              // a Windows-1252 byte, not UTF-8
      {"caf\xE9", U'\uFFFD', 4, "(U+FFFD)"},           // Latin-1 text, not UTF-8
      {"\xC3\xA9\xC3", U'\uFFFD', 2, "(U+FFFD)"},      // cut short
      {"\xC0\xAF", U'\uFFFD', 1, "(U+FFFD)"},          // overlong '/'
      {"\xE0\x80\xAF", U'\uFFFD', 1, "(U+FFFD)"},      // overlong '/'
      {"\xED\xA0\x80", U'\uFFFD', 1, "(U+FFFD)"},      // a surrogate
      {"\xF4\x90\x80\x80", U'\uFFFD', 1, "(U+FFFD)"},  // past U+10FFFF
      {"a\xC3(", U'\uFFFD', 2, "(U+FFFD)"},            // lead byte without its continuation
  };
  for (const Case& c : cases) {
    EncodeRefusal refusal;
    EXPECT_FALSE(encode_for_screen(c.utf8, &refusal).has_value()) << c.utf8;
    EXPECT_EQ(refusal.character, c.character) << c.utf8;
    EXPECT_EQ(refusal.column, c.column) << c.utf8;
    EXPECT_EQ(describe_character(refusal.character), c.named) << c.utf8;
    EXPECT_FALSE(encode_for_screen(c.utf8).has_value()) << "without a refusal to fill";
  }
}

// The decoder the screen's encoding and drawable_text's counts share: one
// character off the front, or nothing with the text left whole.
TEST(TextEncoding, OneCharacterIsTakenOffTheFrontOrNoneAndTheTextKept) {
  struct Case {
    std::string_view utf8;
    std::optional<char32_t> character;
    std::string_view rest;
  };
  const Case cases[] = {
      {"ab", U'a', "b"},
      {"\xC2\x80!", U'\u0080', "!"},                           // the least of two bytes
      {"\xDF\xBF", U'\u07FF', ""},                             // the most of two
      {"\xE2\x80\xA6.", U'\u2026', "."},                       // …
      {"\xEF\xBF\xBF", U'\uFFFF', ""},                         // the most of three
      {"\xF0\x9F\x98\x80", U'\U0001F600', ""},                 // four bytes
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', ""},                 // the last character there is
      {"", std::nullopt, ""},                                  // nothing to take
      {"\x80z", std::nullopt, "\x80z"},                        // a continuation byte first
      {"\xC1\xBF", std::nullopt, "\xC1\xBF"},                  // overlong, two bytes
      {"\xE0\x9F\xBF", std::nullopt, "\xE0\x9F\xBF"},          // overlong, three
      {"\xF0\x8F\xBF\xBF", std::nullopt, "\xF0\x8F\xBF\xBF"},  // overlong, four
      {"\xED\xBF\xBF", std::nullopt, "\xED\xBF\xBF"},          // a surrogate
      {"\xF5\x80\x80\x80", std::nullopt, "\xF5\x80\x80\x80"},  // past U+10FFFF
      {"\xE2\x80", std::nullopt, "\xE2\x80"},                  // cut short
      {"\xE2(\xA6", std::nullopt, "\xE2(\xA6"},                // a continuation missing
  };
  for (const Case& c : cases) {
    std::string_view text = c.utf8;
    EXPECT_EQ(take_utf8_character(text), c.character) << testing::PrintToString(c.utf8);
    EXPECT_EQ(text, c.rest) << testing::PrintToString(c.utf8);
  }
}

TEST(TextEncoding, EveryScreenByteWithACharacterComesBackToThatByte) {
  int characters = 0;
  for (int b = 0; b < 256; ++b) {
    const auto c = character_of(static_cast<uint8_t>(b));
    if (!c) continue;
    ++characters;
    EXPECT_TRUE(drawable(*c)) << b;
    EXPECT_EQ(screen_byte(*c), b) << b;
  }
  // Printable ASCII is exactly where it was, and nothing else below 0x80.
  for (int b = 0; b < 0x80; ++b)
    EXPECT_EQ(character_of(static_cast<uint8_t>(b)).has_value(), b >= 0x20 && b < 0x7F) << b;
  EXPECT_EQ(decode_from_screen("\x01\xA4\x7F"), "\uFFFD\uFFFD\uFFFD");
  EXPECT_GT(characters, 95);
}

TEST(TextEncoding, TheLettersOfTheLanguagesWeShipAreAllDrawable) {
  const std::u32string_view alphabets[] = {
      U"áéíóúüñÁÉÍÓÚÜÑ¡¿ºª«»",                       // Spanish
      U"àâçéèêëîïôùûüÿœæÀÂÇÉÈÊËÎÏÔÙÛÜŸŒÆ«»’\u00A0",  // French
      U"ãõáâêôàçéíóúÃÕÁÂÊÔÀÇÉÍÓÚºª",                 // Portuguese
      U"àèéìíòóùúÀÈÉÌÍÒÓÙÚ’",                        // Italian
      U"äöüßÄÖÜ„“”–",                                // German
  };
  for (std::u32string_view alphabet : alphabets)
    for (char32_t c : alphabet) EXPECT_TRUE(drawable(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace wordpal
