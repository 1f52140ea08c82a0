#include "video.h"

#include <algorithm>
#include <cstring>

#include "font.h"

namespace wordpal::pc {
namespace {

constexpr int kRows = 25;
constexpr int kCellLines = 8;  // pixel lines per text row in graphics modes
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kTextAttribute = 7;  // light grey on black

// A glyph row of 8 one-bit pixels as 8 two-bit pixels of value 3, the
// left pixel in the high bits: 1 byte of mode 6 becomes 2 bytes of mode 4.
constexpr uint16_t widen(uint8_t bits) {
  uint16_t out = 0;
  for (int i = 7; i >= 0; --i) {
    out = static_cast<uint16_t>(out << 2);
    if (bits & (1u << i)) out |= Video::kGlyphPixel;
  }
  return out;
}

}  // namespace

Video::Video() { set_mode(3); }

uint8_t Video::columns() const { return mode_ == 4 ? 40 : 80; }

// Every service below that changes what the screen shows moves the
// generation on first, so that no path into the screen is missed by hosts.

void Video::set_mode(uint8_t mode) {
  ++generation_;
  mode_ = (mode == 4 || mode == 6 || mode == 7) ? mode : 3;
  if (graphics()) {
    memory_.fill(0);
  } else {
    for (std::size_t i = 0; i < kMemoryBytes; i += 2) {
      memory_[i] = kBlank;
      memory_[i + 1] = kTextAttribute;
    }
  }
  // The BIOS reloads the colour register on a mode set; mode 6 shows its
  // pixels in white, as the BIOS leaves it, the others start on black with
  // palette 0.
  background_ = mode_ == 6 ? 15 : 0;
  palette_ = 0;
  cursor_row_ = 0;
  cursor_column_ = 0;
  cursor_shape_ = 0x0607;
}

void Video::set_cursor_shape(uint16_t cx) {
  ++generation_;
  cursor_shape_ = cx;
}

void Video::set_cursor_position(uint8_t page, uint8_t row, uint8_t column) {
  if (page != 0) return;
  ++generation_;
  cursor_row_ = row;
  cursor_column_ = column;
}

void Video::set_colour(uint8_t id, uint8_t value) {
  ++generation_;
  if (id == 0) background_ = value;
  else if (id == 1) palette_ = value & 1;
}

VideoModeInfo Video::get_mode() const { return VideoModeInfo{mode_, columns(), 0}; }

// In graphics modes a text row is 8 pixel lines, half in each bank, and a
// text column 2 bytes of a line in mode 4 (8 pixels of 2 bits), 1 in mode 6.
void Video::scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                      uint8_t right) {
  ++generation_;
  const int last_row = std::min<int>(bottom, kRows - 1);
  const int last_col = std::min<int>(right, columns() - 1);
  if (top > last_row || left > last_col) return;
  const int height = last_row - top + 1;
  const int shift = (lines == 0 || lines > height) ? height : lines;

  if (!graphics()) {
    const int width_bytes = (last_col - left + 1) * 2;
    for (int r = top; r <= last_row; ++r) {
      uint8_t* dst = &memory_[(r * 80 + left) * 2];
      if (r + shift <= last_row) {
        std::memmove(dst, &memory_[((r + shift) * 80 + left) * 2], width_bytes);
      } else {
        for (int i = 0; i < width_bytes; i += 2) {
          dst[i] = kBlank;
          dst[i + 1] = attribute;
        }
      }
    }
    return;
  }

  const int cell_bytes = mode_ == 4 ? 2 : 1;
  const int x0 = left * cell_bytes;
  const int width_bytes = (last_col - left + 1) * cell_bytes;
  for (int y = top * kCellLines; y < (last_row + 1) * kCellLines; ++y) {
    uint8_t* dst = &memory_[pixel_offset(x0, y)];
    const int from = y + shift * kCellLines;
    if (from < (last_row + 1) * kCellLines) {
      std::memmove(dst, &memory_[pixel_offset(x0, from)], width_bytes);
    } else {
      std::memset(dst, attribute, width_bytes);
    }
  }
}

void Video::teletype(uint8_t ch) {
  ++generation_;
  switch (ch) {
    case 0x07:  // bell: the speaker belongs to the program's own sounds
      return;
    case 0x08:  // backspace moves back without erasing, as the BIOS does
      if (cursor_column_ > 0) --cursor_column_;
      return;
    case 0x0D: cursor_column_ = 0; return;
    case 0x0A: line_feed(); return;
    default: break;
  }
  draw_character(ch);
  if (++cursor_column_ >= columns()) {
    cursor_column_ = 0;
    line_feed();
  }
}

void Video::line_feed() {
  if (cursor_row_ < kRows - 1) {
    ++cursor_row_;
    return;
  }
  // The bottom row scrolls the whole screen; the new row is blank.
  scroll_up(1, graphics() ? 0 : kTextAttribute, 0, 0, kRows - 1, columns() - 1);
}

void Video::draw_character(uint8_t ch) {
  // A cursor placed off the screen draws nothing rather than writing
  // outside the page.
  if (cursor_row_ >= kRows || cursor_column_ >= columns()) return;
  const int row = cursor_row_;
  const int column = cursor_column_;
  if (!graphics()) {
    memory_[(row * 80 + column) * 2] = ch;
    return;
  }
  const Glyph& g = glyph(ch);
  for (int i = 0; i < kCellLines; ++i) {
    const int y = row * kCellLines + i;
    if (mode_ == 4) {
      const uint16_t wide = widen(g[i]);
      const int at = pixel_offset(column * 2, y);
      memory_[at] = static_cast<uint8_t>(wide >> 8);
      memory_[at + 1] = static_cast<uint8_t>(wide);
    } else {
      memory_[pixel_offset(column, y)] = g[i];
    }
  }
}

}  // namespace wordpal::pc
