#include "png_file.h"

#include <cstdint>
#include <fstream>
#include <vector>

// The one place stb_image_write is compiled; static, so that it cannot clash
// with another copy linked into a tool.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace wordpal {

bool write_png(const pc::Screen& screen, const std::filesystem::path& path) {
  if (screen.width <= 0 || screen.height <= 0 ||
      screen.pixels.size() != static_cast<std::size_t>(screen.width) * screen.height) {
    return false;
  }
  std::vector<uint8_t> rgb;
  rgb.reserve(screen.pixels.size() * 3);
  for (uint32_t p : screen.pixels) {
    rgb.push_back(static_cast<uint8_t>(p >> 16));
    rgb.push_back(static_cast<uint8_t>(p >> 8));
    rgb.push_back(static_cast<uint8_t>(p));
  }
  return stbi_write_png(path.string().c_str(), screen.width, screen.height, 3, rgb.data(),
                        screen.width * 3) != 0;
}

bool write_bytes(std::span<const uint8_t> bytes, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace wordpal
