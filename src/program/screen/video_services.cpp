// The BIOS video calls behind the program's screen operations, in the order
// the program has always made them, and text through DOS display output.

#include "screen/video_services.h"

namespace wordpal {
namespace {

constexpr uint16_t kHiddenCursorShape = 0x2000;  // start line with bit 5 set
constexpr uint8_t kLastRow = 24;
constexpr uint8_t kTextFill = 7;      // light grey on black
constexpr uint8_t kGraphicsFill = 0;  // pixel value 0

// Text modes are those below 4, and the monochrome mode 7.
uint8_t fill_attribute(uint8_t mode) { return (mode < 4 || mode == 7) ? kTextFill : kGraphicsFill; }

// Blanks rows 0-24 over the columns of the current mode and homes the cursor
// of the page the BIOS reports.
void clear_current_mode(pc::Pc& pc) {
  const pc::VideoModeInfo info = pc.get_video_mode();
  pc.scroll_up(0, fill_attribute(info.mode), 0, 0, kLastRow,
               static_cast<uint8_t>(info.columns - 1));
  pc.set_cursor_position(info.page, 0, 0);
}

void write_char(pc::Pc& pc, char ch) {
  if (ch == '\n') pc.display_output('\r');
  pc.display_output(static_cast<uint8_t>(ch));
}

}  // namespace

void set_graphics_mode(Program& p, int high) {
  pc::Pc& pc = p.pc;
  pc.set_video_mode(static_cast<uint8_t>(4 + 2 * high));
  pc.set_cursor_shape(kHiddenCursorShape);
  pc.set_cursor_position(0, 0, 0);
  pc.set_colour(0, 0);
  pc.set_colour(1, 0);
  // Whatever mode was asked for, the graphics fill is pixel value 0.
  const pc::VideoModeInfo info = pc.get_video_mode();
  pc.scroll_up(0, kGraphicsFill, 0, 0, kLastRow, static_cast<uint8_t>(info.columns - 1));
  pc.set_cursor_position(0, 0, 0);
}

void set_colours(Program& p, int background, int palette) {
  p.pc.set_colour(0, static_cast<uint8_t>(background));
  p.pc.set_colour(1, static_cast<uint8_t>(palette));
}

void clear_screen(Program& p) { clear_current_mode(p.pc); }

void set_cursor(Program& p, int16_t row, int16_t column) {
  p.pc.set_cursor_position(0, static_cast<uint8_t>(row), static_cast<uint8_t>(column));
}

void restore_text_mode(Program& p) {
  p.pc.set_video_mode(3);
  clear_current_mode(p.pc);
}

void print_text(Program& p, std::string_view format,
                std::initializer_list<std::string_view> texts) {
  auto next_text = texts.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      ++i;
      if (next_text == texts.end()) continue;  // nothing left to put there
      for (char ch : *next_text) write_char(p.pc, ch);
      ++next_text;
      continue;
    }
    write_char(p.pc, format[i]);
  }
}

}  // namespace wordpal
