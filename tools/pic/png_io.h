#pragma once
// PNG in and out (through stb), and the mapping between a screen's exact
// colours and pixel values.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "file_io.h"
#include "images.h"
#include "screens.h"

namespace pic {

// Pictures of a 320x200 screen, up to 99 frames side by side, in no more
// than the largest picture buffer: at most 200 rows and 16000 bytes of four
// pixels each. A PNG claiming more is refused before it is decoded.
constexpr int kMaxPngWidth = 99 * 320;
constexpr int kMaxPngHeight = 200;
constexpr long kMaxPngPixels = 16000L * 4;

bool is_png(std::span<const uint8_t> bytes);

// `name` is used in messages only.
ColourImage decode_png(std::span<const uint8_t> bytes, const std::string& name);
// The same for a PNG of another size: `check_size` sees the header's width
// and height before a byte is decoded, and throws PicError to refuse them.
ColourImage decode_png(std::span<const uint8_t> bytes, const std::string& name,
                       std::size_t max_bytes, const std::function<void(int, int)>& check_size);
ColourImage read_png(ByteSource& source);
ColourImage read_png(const std::filesystem::path& path);
void write_png(const std::filesystem::path& path, const ColourImage& image);

// Every pixel must be opaque and exactly one of the screen's four colours;
// the first one that is not is named with its (x, y) and colour.
PixelImage to_pixel_values(const ColourImage& image, Screen screen, const std::string& name);
ColourImage to_colours(const PixelImage& image, Screen screen);

}  // namespace pic
