#pragma once
// The one byte per character the screen draws, and the text of a word pack
// (UTF-8) turned into those bytes and back. Printable ASCII stays as it is;
// the accented letters and punctuation of Western European languages take
// their ISO-8859-1 codes 0xA0-0xFF, and the few letters and marks that set
// lacks (Œ œ Ÿ, typographic quotes and dashes, the ellipsis) their
// Windows-1252 codes in 0x80-0x9F. Only characters the font draws are
// accepted, so what a pack says is what the child sees.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wordpal {

// True when the font has a drawing of its own for `c`.
bool drawable(char32_t c);

// The screen byte for a drawable character.
std::optional<uint8_t> screen_byte(char32_t c);

// The character a screen byte stands for, when it has a drawing.
std::optional<char32_t> character_of(uint8_t byte);

// One character taken off the front of `in`; nothing, with `in` left as it
// was, for an empty `in` or bytes that are not UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included). The one UTF-8 decoder of
// the pack's texts: the screen's encoding and drawable_text's counts agree.
std::optional<char32_t> take_utf8_character(std::string_view& in);

// Why a text was refused: the first character the font cannot draw (or
// U+FFFD for bytes that are not UTF-8) and its place, counted in characters
// from 1.
struct EncodeRefusal {
  char32_t character = 0;
  int column = 0;
};

// UTF-8 text as screen bytes; nullopt, with `refusal` filled when given, for
// text that is not UTF-8 or holds a character the font cannot draw.
std::optional<std::string> encode_for_screen(std::string_view utf8,
                                             EncodeRefusal* refusal = nullptr);

// Screen bytes back as UTF-8; bytes without a drawing come back as U+FFFD.
std::string decode_from_screen(std::string_view bytes);

// How a refusal names a character in a message: "ő" (U+0151).
std::string describe_character(char32_t c);

}  // namespace wordpal
