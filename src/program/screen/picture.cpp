// Drawing a frame straight into the CGA's interleaved video memory, a row at
// a time. The header of frame 1 gives the size of every frame; a damaged or
// hostile header can neither make the drawing read past the picture nor
// write outside the 200 lines of 80 bytes.

#include "screen/picture.h"

#include <algorithm>
#include <cstring>

#include "picture_frame.h"

namespace wordpal {
namespace {

constexpr int kScreenLines = kScreenHeight;
constexpr int kBytesPerLine = pc::Video::kBytesPerLine;

// XORs eight bytes at a time where it can; the byte order does not matter
// to an XOR, so the result is the byte-by-byte one.
void xor_row(uint8_t* dst, const uint8_t* src, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t screen, frame;
    std::memcpy(&screen, dst + i, 8);
    std::memcpy(&frame, src + i, 8);
    screen ^= frame;
    std::memcpy(dst + i, &screen, 8);
  }
  for (; i < count; ++i) dst[i] ^= src[i];
}

}  // namespace

void draw_picture(Program& p, int16_t x, int16_t y, std::span<const uint8_t> picture, DrawMode mode,
                  int16_t frame) {
  if (mode != DRAW_COPY && mode != DRAW_XOR) return;
  if (frame < 1 || picture.size() < kFrameHeaderBytes) return;

  // The width is a signed 16-bit word: a negative width draws nothing.
  const FrameHeader header = read_frame_header(picture);
  const uint16_t height = header.height;
  const int row_bytes = frame_row_bytes(header);  // sign kept: widths below 4 give < 1
  if (row_bytes < 1 || height == 0) return;

  // In 64 bits, so that no header can wrap the sum into the buffer.
  const int64_t whole_frame = frame_bytes(header);
  const int64_t frame_start = int64_t{frame - 1} * whole_frame;
  if (frame_start + whole_frame > static_cast<int64_t>(picture.size())) return;

  // Only the bytes of each row that land in columns 0 to 79 are drawn, so a
  // row never runs on into the next line.
  const int col = x >> 2;
  const int first = std::max(0, -col);
  const int last = std::min(row_bytes, kBytesPerLine - col);  // one past
  if (first >= last) return;
  const int top = std::max(0, -int{y});
  const int bottom = std::min(int{height}, kScreenLines - y);  // one past

  const uint8_t* rows = picture.data() + frame_start + kFrameHeaderBytes;
  uint8_t* video = p.pc.video_memory().data();
  const auto count = static_cast<std::size_t>(last - first);
  for (int r = top; r < bottom; ++r) {
    const uint8_t* src = rows + static_cast<std::ptrdiff_t>(r) * row_bytes + first;
    uint8_t* dst = video + pc::Video::pixel_offset(col + first, y + r);
    if (mode == DRAW_COPY) {
      std::memcpy(dst, src, count);
    } else {
      xor_row(dst, src, count);
    }
  }
}

}  // namespace wordpal
