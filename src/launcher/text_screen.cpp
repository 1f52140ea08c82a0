/*
 * Turns the 80x25 text cells of the video memory into terminal lines, giving nothing in a graphics
 * mode.
 */
#include "text_screen.h"

namespace wordpal {

std::string text_screen_lines(const pc::Video& video) {
  if (video.graphics()) return {};
  constexpr int kRows = 25, kColumns = 80;
  const auto memory = video.memory();
  std::string out;
  std::size_t kept = 0;  // length of `out` up to its last non-blank row
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
      // Each cell is two bytes, the character first and then its attribute, hence the stride of 2.
      const uint8_t c = memory[2 * (row * kColumns + column)];
      line += c < 0x20 ? ' ' : c < 0x7F ? static_cast<char>(c) : '?';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
    if (!line.empty()) kept = out.size();
  }
  out.resize(kept);
  return out;
}

}  // namespace wordpal
