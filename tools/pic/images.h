#pragma once
// The two image forms the tool works with: colours as read from or written to
// a PNG, and pixel values 0..3 as a picture file holds them.

#include <cstdint>
#include <vector>

namespace pic {

// 0xAARRGGBB per pixel, rows top to bottom.
struct ColourImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
  uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Pixel values 0..3, rows top to bottom.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;
  PixelImage() = default;
  PixelImage(int w, int h) : width(w), height(h), values(static_cast<std::size_t>(w) * h, 0) {}
  uint8_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
  uint8_t& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace pic
