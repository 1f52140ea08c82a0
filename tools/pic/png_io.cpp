#include "png_io.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include <stb_image.h>
#include <stb_image_write.h>

#include "file_io.h"
#include "pic_error.h"

namespace pic {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

std::string hex_colour(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(argb & 0xFFFFFF));
  return text;
}

// stb trusts a chunk's length and grows its buffer to hold the chunk before
// it finds the bytes are not there (2 GB for a file of 137 bytes): every
// chunk up to IEND must lie within the file before stb sees it.
void check_chunks(std::span<const uint8_t> bytes, const std::string& name) {
  constexpr std::size_t kChunkFrame = 12;  // length, type, CRC
  std::size_t at = kPngSignature.size();
  for (;;) {
    if (bytes.size() - at < kChunkFrame) {
      throw PicError(name + ": truncated PNG: it ends at byte " + std::to_string(bytes.size()) +
                     " without its IEND chunk");
    }
    const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                            (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    if (length > bytes.size() - at - kChunkFrame) {
      throw PicError(name + ": broken PNG: the chunk at byte " + std::to_string(at) + " claims " +
                     std::to_string(length) + " bytes, more than the file holds");
    }
    const bool last = std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND");
    at += kChunkFrame + length;
    if (last) return;
  }
}

}  // namespace

ColourImage decode_png(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.size() < kPngSignature.size() ||
      !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
    throw PicError(name + ": not a PNG file");
  }
  if (bytes.size() > kPngReadLimit) throw PicError(name + ": PNG file too large");
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    throw PicError(name + ": unreadable PNG (" + stbi_failure_reason() + ")");
  }
  // The header's size, before a byte is decoded.
  if (w <= 0 || h <= 0 || w > kMaxPngWidth || h > kMaxPngHeight || long{w} * h > kMaxPngPixels) {
    throw PicError(name + ": PNG of " + std::to_string(w) + "x" + std::to_string(h) +
                   " pixels is larger than any picture (at most " + std::to_string(kMaxPngHeight) +
                   " rows and " + std::to_string(kMaxPngPixels) + " pixels)");
  }
  check_chunks(bytes, name);
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4),
      stbi_image_free);
  if (!rgba) throw PicError(name + ": unreadable PNG (" + stbi_failure_reason() + ")");

  ColourImage image{w, h, std::vector<uint32_t>(static_cast<std::size_t>(w) * h)};
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    const stbi_uc* p = rgba.get() + 4 * i;
    image.argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  return image;
}

ColourImage read_png(ByteSource& source) {
  return decode_png(read_at_most(source, kPngReadLimit, "a picture's PNG"), source.name());
}

ColourImage read_png(const std::filesystem::path& path) {
  FileSource source(path);
  return read_png(source);
}

void write_png(const std::filesystem::path& path, const ColourImage& image) {
  std::vector<uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(image.argb[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(image.argb[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(image.argb[i]);
  }
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(append_bytes, &png, image.width, image.height, 3, rgb.data(),
                              image.width * 3)) {
    throw PicError(path.string() + ": could not encode PNG");
  }
  write_bytes(path, png);
}

PixelImage to_pixel_values(const ColourImage& image, Screen screen, const std::string& name) {
  const Palette colours = screen_colours(screen);
  PixelImage out(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t argb = image.at(x, y);
      auto where = [&] { return name + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
      if ((argb >> 24) != 0xFF) {
        throw PicError(where() + " is not opaque (colour " + hex_colour(argb) + ", alpha " +
                       std::to_string(argb >> 24) + "); pictures have no transparency");
      }
      int value = -1;
      for (int v = 0; v < 4; ++v) {
        if ((argb & 0xFFFFFF) == colours[static_cast<std::size_t>(v)]) value = v;
      }
      if (value < 0) {
        throw PicError(where() + " has colour " + hex_colour(argb) + ", not one of the " +
                       std::string(screen_name(screen)) + " screen's colours " +
                       describe_colours(screen));
      }
      out.at(x, y) = static_cast<uint8_t>(value);
    }
  }
  return out;
}

ColourImage to_colours(const PixelImage& image, Screen screen) {
  const Palette colours = screen_colours(screen);
  ColourImage out{image.width, image.height, std::vector<uint32_t>(image.values.size())};
  for (std::size_t i = 0; i < image.values.size(); ++i) {
    out.argb[i] = 0xFF000000u | colours[image.values[i] & 3];
  }
  return out;
}

}  // namespace pic
