#pragma once
// The Color Graphics Adapter and the BIOS video state of display page 0:
// 16 KiB of video memory laid out as the CGA holds it, the mode, the cursor and
// the colour registers. Behaviour follows the BIOS video services (INT 10h) and
// the teletype output that DOS display output goes through.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace wordpal::pc {

// What "get video mode" (AH = 0Fh) reports.
struct VideoModeInfo {
  uint8_t mode;
  uint8_t columns;
  uint8_t page;
};

class Video {
 public:
  static constexpr std::size_t kMemoryBytes = 0x4000;
  static constexpr int kOddBankOffset = 0x2000;  // odd pixel lines in mode 4/6
  static constexpr int kBytesPerLine = 80;
  static constexpr uint8_t kGlyphPixel = 3;  // text colour in mode 4

  // Starts as DOS leaves the screen: mode 3, every cell a blank with
  // attribute 7, cursor at row 0 column 0, background 0, palette 0.
  Video();

  // AH = 00h. Modes 3 (80x25 text), 4 (320x200, 4 colours), 6 (640x200,
  // 2 colours) and 7 (80x25 monochrome text); any other number is taken as 3.
  // Clears the screen as the BIOS does (graphics: every byte 0; text: blanks
  // with attribute 7) and homes the cursor. The colour register is reloaded:
  // background 0 and palette 0, except mode 6, whose pixels start white
  // (background value 15, which mode 6 shows as its foreground).
  void set_mode(uint8_t mode);
  // AH = 01h. Bit 5 of the start line (0x2000) hides the cursor.
  void set_cursor_shape(uint16_t cx);
  // AH = 02h. Only page 0 is modelled; other pages are ignored.
  void set_cursor_position(uint8_t page, uint8_t row, uint8_t column);
  // AH = 06h. Scrolls the window up by `lines` (0 blanks all of it); new
  // rows take `attribute` (text modes) or pixel bytes of `attribute` (graphics).
  // Rows and columns beyond the screen are clamped to it.
  void scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                 uint8_t right);
  // AH = 0Bh. id 0 sets the background value (bits 0-3 colour, bit 4 the
  // bright palette); id 1 sets the palette number (only its bit 0 counts).
  void set_colour(uint8_t id, uint8_t value);
  // AH = 0Fh.
  VideoModeInfo get_mode() const;
  // Teletype output as DOS display output uses it: carriage return, line feed
  // (scrolling the whole screen up one row of cells on row 24), wrap after the
  // last column. In graphics mode a glyph replaces all 64 pixels of its cell:
  // glyph pixels kGlyphPixel, the rest 0 (mode 6: glyph pixels 1). In text
  // modes it writes the character and keeps the cell's attribute. Backspace
  // moves left without erasing; the bell is ignored (the program's sounds
  // all go through the speaker model). A cursor off the screen draws nothing.
  // The line fed in at the bottom is blank: pixel value 0, or attribute 7.
  void teletype(uint8_t ch);

  // Handing out the memory for writing counts as a change (see generation()):
  // whoever writes through it does so before the host next shows the screen.
  std::span<uint8_t, kMemoryBytes> memory() {
    ++generation_;
    return memory_;
  }
  std::span<const uint8_t, kMemoryBytes> memory() const { return memory_; }

  // A count that moves on with every change to what the screen shows: video
  // memory, the mode, the colours, the cursor. A host keeps the count it last
  // showed and redraws only when it differs, instead of comparing 16 KiB.
  uint64_t generation() const { return generation_; }
  // True, and `shown` brought up to date, when the screen changed since the
  // host showed generation `shown`.
  bool take_change(uint64_t& shown) const {
    if (shown == generation_) return false;
    shown = generation_;
    return true;
  }

  uint8_t mode() const { return mode_; }
  uint8_t columns() const;  // 40 in mode 4, 80 otherwise
  bool graphics() const { return mode_ == 4 || mode_ == 5 || mode_ == 6; }
  uint8_t background() const { return background_; }
  uint8_t palette() const { return palette_; }
  uint8_t cursor_row() const { return cursor_row_; }
  uint8_t cursor_column() const { return cursor_column_; }
  uint16_t cursor_shape() const { return cursor_shape_; }
  bool cursor_visible() const { return (cursor_shape_ & 0x2000) == 0; }

  // Offset of the byte holding pixel (x, y) in modes 4 and 6.
  static constexpr int pixel_offset(int x_byte, int y) {
    return (y % 2) * kOddBankOffset + (y / 2) * kBytesPerLine + x_byte;
  }

 private:
  void line_feed();
  void draw_character(uint8_t ch);

  std::array<uint8_t, kMemoryBytes> memory_{};
  uint64_t generation_ = 1;  // hosts start from 0: the first screen is a change
  uint8_t mode_ = 3;
  uint8_t background_ = 0;
  uint8_t palette_ = 0;
  uint8_t cursor_row_ = 0;
  uint8_t cursor_column_ = 0;
  uint16_t cursor_shape_ = 0x0607;
};

}  // namespace wordpal::pc
