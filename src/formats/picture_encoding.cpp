/*
 * Packs 2-bit pixel values into the program's picture frames. encode_picture_frames cuts a strip
 * into equal frames and writes each one's header, then the rows that encode_frame_rows packs from
 * the strip's columns.
 */
#include "picture_encoding.h"

#include <cstddef>

namespace wordpal {
namespace {

// Low byte first, the order read_frame_header reads.
void put_word(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

std::vector<uint8_t> encode_frame_rows(std::span<const uint8_t> values, int stride, int left,
                                       int width, int height) {
  std::vector<uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(width / 4) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    for (int x = left; x < left + width; x += 4) {
      // Only the low two bits of each value are kept.
      const auto at = [&](int dx) { return values[row + static_cast<std::size_t>(x + dx)] & 3; };
      // Values 1, 2, 3, 0 become 01 10 11 00, the byte 0x6C.
      rows.push_back(static_cast<uint8_t>((at(0) << 6) | (at(1) << 4) | (at(2) << 2) | at(3)));
    }
  }
  return rows;
}

std::vector<uint8_t> encode_picture_frames(std::span<const uint8_t> values, int strip_width,
                                           int height, int frames) {
  // Integer division, so any columns left over past the last whole frame are not encoded.
  const int width = strip_width / frames;
  std::vector<uint8_t> out;
  for (int f = 0; f < frames; ++f) {
    put_word(out, width);
    put_word(out, height);
    put_word(out, 0);
    const std::vector<uint8_t> rows =
        encode_frame_rows(values, strip_width, f * width, width, height);
    out.insert(out.end(), rows.begin(), rows.end());
  }
  return out;
}

}  // namespace wordpal
