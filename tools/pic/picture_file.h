#pragma once
// The program's picture file: frames one after another, each a 6-byte header
// (width, height, reserved; little-endian) and rows of four 2-bit pixels to
// the byte, the leftmost pixel in bits 7-6.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "file_io.h"
#include "images.h"
#include "picture_buffers.h"
#include "picture_frame.h"

namespace pic {

using wordpal::FrameHeader;

struct DecodedPicture {
  std::vector<FrameHeader> headers;  // one per frame, as stored
  PixelImage strip;                  // all frames side by side, frame 1 leftmost
  int frame_width() const { return headers.front().width; }
  int frame_height() const { return headers.front().height; }
  int frames() const { return static_cast<int>(headers.size()); }
};

// Splits `strip` into `frames` frames of equal width and encodes them, each
// with its own header (reserved word 0). The frame width must be a multiple
// of 4, each frame must fit on the 320x200 screen and the file in the largest
// picture buffer.
std::vector<uint8_t> encode_picture(const PixelImage& strip, int frames, const std::string& name);

// One frame's rows only, without a header: what the logo packer packs.
std::vector<uint8_t> encode_rows(const PixelImage& frame);
PixelImage decode_rows(std::span<const uint8_t> rows, int width, int height);

// Reads a whole picture file. Frame 1's header gives the frame size, which
// must fit on the screen; the file must be a whole number (at least one) of
// frames of that size and fit in the largest picture buffer.
DecodedPicture decode_picture(std::span<const uint8_t> bytes, const std::string& name);
// The same from a source, refused on its claimed size before reading.
DecodedPicture read_picture(ByteSource& source);

std::string size_text(int width, int height);  // "104x63"

}  // namespace pic
