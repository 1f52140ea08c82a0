#include "png_file.h"

// The one place stb_image_write is compiled; static, so that it cannot clash
// with another copy linked into a tool.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace wordpal {
namespace {

void append(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> png_bytes(const pc::Screen& screen) {
  if (screen.width <= 0 || screen.height <= 0 ||
      screen.pixels.size() != static_cast<std::size_t>(screen.width) * screen.height) {
    return {};
  }
  std::vector<uint8_t> rgb;
  rgb.reserve(screen.pixels.size() * 3);
  for (uint32_t p : screen.pixels) {
    rgb.push_back(static_cast<uint8_t>(p >> 16));
    rgb.push_back(static_cast<uint8_t>(p >> 8));
    rgb.push_back(static_cast<uint8_t>(p));
  }
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(append, &png, screen.width, screen.height, 3, rgb.data(),
                              screen.width * 3)) {
    return {};
  }
  return png;
}

}  // namespace wordpal
