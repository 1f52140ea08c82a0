#pragma once
// Which characters the screen's font can draw, and texts as characters: a
// pack's texts are UTF-8, and each character takes one column of the 40 on a
// text row. The characters the font draws, and the screen byte each is
// written as, are text_encoding.h's (tests/pc/drawable_characters_test.cpp
// holds the font's drawings and that set together).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_encoding.h"  // describe_character, for messages

namespace wordpal {

// Whether the 8x8 font has a glyph for `c` (text_encoding.h's drawable()).
bool font_draws(char32_t c);

// The characters of `text`, or nothing when it is not well-formed UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::vector<char32_t>> utf8_characters(std::string_view text);

// The byte at which `text` stops being well-formed UTF-8, counted from 0;
// nothing when all of it is.
std::optional<std::size_t> utf8_error_at(std::string_view text);

}  // namespace wordpal
