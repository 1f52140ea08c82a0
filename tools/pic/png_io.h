#pragma once
// PNG in and out (through stb), and the mapping between a screen's exact
// colours and pixel values.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "images.h"
#include "screens.h"

namespace pic {

// `name` is used in messages only.
ColourImage decode_png(std::span<const uint8_t> bytes, const std::string& name);
ColourImage read_png(const std::filesystem::path& path);
void write_png(const std::filesystem::path& path, const ColourImage& image);

// Every pixel must be opaque and exactly one of the screen's four colours;
// the first one that is not is named with its (x, y) and colour.
PixelImage to_pixel_values(const ColourImage& image, Screen screen, const std::string& name);
ColourImage to_colours(const PixelImage& image, Screen screen);

}  // namespace pic
