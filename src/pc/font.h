#pragma once
// WordPal's own 8x8 character set, drawn for legibility on a child's screen.
// Row 0 is the top; bit 7 of a row byte is the leftmost pixel.

#include <array>
#include <cstdint>

namespace wordpal::pc {

using Glyph = std::array<uint8_t, 8>;

// The glyph for a character code: printable ASCII, and above it the letters
// and marks of Western European languages at the codes text_encoding.h (in
// the formats) gives them. Codes without a drawing of their own (the control
// codes, the rest above 126) give a blank or a plain box.
const Glyph& glyph(uint8_t code);

}  // namespace wordpal::pc
