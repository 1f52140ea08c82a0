#pragma once
// A small PNG decoder for pictures that come from outside (a word pack):
// bytes in, colours out, no I/O. Strict rather than complete: every chunk's
// CRC is checked, the image data must inflate to exactly the size its header
// implies, and a picture larger than the caller's limit is refused before
// anything is inflated. 8-bit (and smaller) greys, palettes, RGB and alpha,
// not interlaced; anything else is refused with a message saying how to
// save it instead.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wordpal {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, rows top to bottom
};

struct PngDecoding {
  DecodedPng image;
  std::string problem;  // empty when decoded; a sentence otherwise
  bool ok() const { return problem.empty(); }
};

PngDecoding decode_png_bytes(std::span<const uint8_t> bytes, long max_pixels);

}  // namespace wordpal
