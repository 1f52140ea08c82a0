#pragma once
// Drawings and photos made in memory for pack-picture's tests: shapes on a
// transparent or opaque ground, as PNG or JPEG bytes.

#include <stb_image_write.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "images.h"

namespace pic_test {

// An image whose pixel (x, y) is `paint(x, y)` (0xAARRGGBB).
inline pic::ColourImage painted(int width, int height,
                                const std::function<uint32_t(int, int)>& paint) {
  pic::ColourImage image{width, height, std::vector<uint32_t>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.argb[std::size_t(y) * width + x] = paint(x, y);
  return image;
}

inline pic::ColourImage filled(int width, int height, uint32_t argb) {
  return painted(width, height, [argb](int, int) { return argb; });
}

// A disc of `argb` filling the image, on a transparent ground.
inline pic::ColourImage disc(int size, uint32_t argb) {
  return painted(size, size, [=](int x, int y) {
    const double r = size / 2.0, dx = x + 0.5 - r, dy = y + 0.5 - r;
    return dx * dx + dy * dy <= r * r ? argb : 0u;
  });
}

inline void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

inline std::vector<uint8_t> rgba_bytes(const pic::ColourImage& image) {
  std::vector<uint8_t> rgba;
  for (uint32_t p : image.argb)
    rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
  return rgba;
}

inline std::vector<uint8_t> png_of(const pic::ColourImage& image) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rgba = rgba_bytes(image);
  stbi_write_png_to_func(append, &out, image.width, image.height, 4, rgba.data(), image.width * 4);
  return out;
}

inline std::vector<uint8_t> jpeg_of(const pic::ColourImage& image) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rgba = rgba_bytes(image);
  stbi_write_jpg_to_func(append, &out, image.width, image.height, 4, rgba.data(), 95);
  return out;
}

}  // namespace pic_test
