#pragma once
// A picture frame: a 6-byte header (signed 16-bit width, 16-bit height, a
// reserved word; little-endian), then height rows of width/4 bytes, four
// 2-bit pixels to the byte, the leftmost in bits 7-6. Frames follow one
// another with nothing between them; frame 1's header gives every frame's
// size.

#include <cstdint>
#include <span>

namespace wordpal {

constexpr int kFrameHeaderBytes = 6;
constexpr int kScreenWidth = 320;   // pixels of mode 4
constexpr int kScreenHeight = 200;  // lines of mode 4

struct FrameHeader {
  int16_t width = 0;
  uint16_t height = 0;
  uint16_t reserved = 0;
};

// The header at the start of `bytes`, which holds at least 6 of them.
constexpr FrameHeader read_frame_header(std::span<const uint8_t> bytes) {
  return {static_cast<int16_t>(bytes[0] | (bytes[1] << 8)),
          static_cast<uint16_t>(bytes[2] | (bytes[3] << 8)),
          static_cast<uint16_t>(bytes[4] | (bytes[5] << 8))};
}

// Bytes of a row: the width shifted right with its sign kept, so a width
// that is not a multiple of 4 loses its last pixels and one below 4 gives
// no whole byte.
constexpr int frame_row_bytes(const FrameHeader& header) { return header.width >> 2; }

// A frame's bytes, header included, in 64 bits so that no header can wrap it.
constexpr int64_t frame_bytes(const FrameHeader& header) {
  return kFrameHeaderBytes + int64_t{header.height} * frame_row_bytes(header);
}

// A frame the screen can show whole: 4 to 320 pixels wide in whole bytes, 1
// to 200 lines.
constexpr bool frame_fits_screen(const FrameHeader& header) {
  return header.width >= 4 && header.width % 4 == 0 && header.width <= kScreenWidth &&
         header.height >= 1 && header.height <= kScreenHeight;
}

}  // namespace wordpal
