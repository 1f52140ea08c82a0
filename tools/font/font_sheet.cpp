// wordpal-font-sheet OUT.png [TEXT]: the font's drawings as the screen shows
// them, through the same glyph() the teletype uses, four times enlarged, in
// rows of sixteen with a grey margin round each cell so that the gaps inside
// a letter stay visible. TEXT (UTF-8) picks the characters; by default every
// character drawn above plain ASCII. For looking at the letters, and for
// asking someone who has never seen them to read them.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "font.h"
#include "png_file.h"
#include "rgb.h"
#include "text_encoding.h"

namespace {

constexpr int kScale = 4;
constexpr int kCell = (8 + 2) * kScale;
constexpr int kColumns = 16;

wordpal::pc::Screen sheet(const std::string& bytes) {
  const int count = static_cast<int>(bytes.size());
  const int rows = (count + kColumns - 1) / kColumns;
  wordpal::pc::Screen s;
  s.width = kColumns * kCell;
  s.height = rows * kCell;
  s.pixels.assign(static_cast<size_t>(s.width) * s.height, 0x404040);
  for (int i = 0; i < count; ++i) {
    const auto& g = wordpal::pc::glyph(static_cast<uint8_t>(bytes[i]));
    const int left = (i % kColumns) * kCell + kScale;
    const int top = (i / kColumns) * kCell + kScale;
    for (int y = 0; y < 8 * kScale; ++y)
      for (int x = 0; x < 8 * kScale; ++x) {
        const bool lit = g[y / kScale] >> (7 - x / kScale) & 1;
        s.pixels[static_cast<size_t>(top + y) * s.width + left + x] = lit ? 0xFFFFFF : 0;
      }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: wordpal-font-sheet OUT.png [TEXT]\n");
    return 2;
  }
  std::string bytes;
  if (argc == 3) {
    wordpal::EncodeRefusal refusal;
    const auto encoded = wordpal::encode_for_screen(argv[2], &refusal);
    if (!encoded) {
      std::fprintf(stderr, "wordpal-font-sheet: character %d, %s, has no drawing\n", refusal.column,
                   wordpal::describe_character(refusal.character).c_str());
      return 1;
    }
    bytes = *encoded;
  } else {
    for (int b = 0x80; b < 0x100; ++b)
      if (wordpal::character_of(static_cast<uint8_t>(b))) bytes += static_cast<char>(b);
  }
  const std::vector<uint8_t> png = wordpal::png_bytes(sheet(bytes));
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    std::fprintf(stderr, "wordpal-font-sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
