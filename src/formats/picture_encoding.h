#pragma once
// Pixel values (0 to 3) to the program's picture file (picture_frame.h): the
// one encoder, used by the picture tool for the built-in disk and by the
// launcher for a word pack's pictures.

#include <cstdint>
#include <span>
#include <vector>

namespace wordpal {

// One frame's rows without a header: `width` (a multiple of 4) by `height`
// values, rows top to bottom, four pixels to the byte, the leftmost in bits
// 7-6. `stride` is the values in one row of `values` (a strip of frames side
// by side is wider than one frame); `left` the frame's first column in it.
std::vector<uint8_t> encode_frame_rows(std::span<const uint8_t> values, int stride, int left,
                                       int width, int height);

// A strip of `frames` frames of equal width side by side, each with its own
// header (reserved word 0). The caller has checked that they fit.
std::vector<uint8_t> encode_picture_frames(std::span<const uint8_t> values, int strip_width,
                                           int height, int frames);

}  // namespace wordpal
