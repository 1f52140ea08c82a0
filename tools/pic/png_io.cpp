/*
 * Reads and writes PNGs through stb and maps their colours to and from the screen's four pixel
 * values. decode_png guards stb in a fixed order: the signature, a byte cap, the header's size, a
 * bounds check of every chunk up to IEND, then a palette padded to 256 entries. After that, stb
 * decodes and the pixels are repacked as 0xAARRGGBB, with a failure if any pixel uses an index
 * past the real palette. to_pixel_values and to_colours go between those colours and the values 0
 * to 3 through screen_colours.
 */
#include "png_io.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <stb_image.h>
#include <stb_image_write.h>

#include "file_io.h"
#include "pic_error.h"

namespace pic {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Each chunk wraps its data in a 4-byte length, a 4-byte type and a 4-byte CRC.
constexpr std::size_t kChunkFrame = 12;  // length, type, CRC

// Output callback for stbi_write_png_to_func; context is the std::vector<uint8_t> the encoded
// bytes are appended to.
void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The alpha byte is dropped; only RRGGBB is shown in messages.
std::string hex_colour(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(argb & 0xFFFFFF));
  return text;
}

// stb trusts a chunk's length and grows its buffer to hold the chunk before
// it finds the bytes are not there (2 GB for a file of 137 bytes): every
// chunk up to IEND must lie within the file before stb sees it.
void check_chunks(std::span<const uint8_t> bytes, const std::string& name) {
  // is_png has checked the signature, so this start never exceeds the size. Each step adds at most
  // what is left, so the subtraction below cannot wrap.
  std::size_t at = kPngSignature.size();
  for (;;) {
    if (bytes.size() - at < kChunkFrame) {
      throw PicError(name + ": truncated PNG: it ends at byte " + std::to_string(bytes.size()) +
                     " without its IEND chunk");
    }
    const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                            (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    // Compared against what remains rather than adding to at, so a length near 4 GB cannot
    // overflow the sum.
    if (length > bytes.size() - at - kChunkFrame) {
      throw PicError(name + ": broken PNG: the chunk at byte " + std::to_string(at) + " claims " +
                     std::to_string(length) + " bytes, more than the file holds");
    }
    // The type is the 4 bytes after the length, matched against the first four characters of
    // "IEND". Chunks after IEND are not looked at.
    const bool last = std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND");
    at += kChunkFrame + length;
    if (last) return;
  }
}

uint32_t big_endian(std::span<const uint8_t> bytes, std::size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
         (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

void put_big_endian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The CRC-32 a PNG chunk ends with, over its type and data.
uint32_t chunk_crc(std::span<const uint8_t> type_and_data) {
  // The reflected CRC-32 with polynomial 0xEDB88320, as PNG uses. 0u - (crc & 1) is all ones only
  // when the low bit is set, so the polynomial is XORed in just for those bits.
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : type_and_data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A palette PNG whose pixels may name entries beyond its palette. stb takes
// the colour of such an entry from memory it never set, so before stb sees
// the file its palette is filled up to 256 entries, each added entry a colour
// the palette does not hold; a pixel of one of them afterwards is a pixel
// whose index is beyond the palette.
struct PaddedPalette {
  std::vector<uint8_t> png;       // the file with the full palette
  std::size_t entries = 0;        // the palette's own entries
  std::map<uint32_t, int> added;  // 0xRRGGBB of an added entry -> its index
};

constexpr uint8_t kPaletteColourType = 3;
constexpr std::size_t kFullPalette = 256;

// Nothing for a PNG without a palette, or with all 256 entries. The chunks
// were checked to lie within the file.
std::optional<PaddedPalette> pad_palette(std::span<const uint8_t> bytes) {
  // The signature is 8 bytes and IHDR's length and type 8 more. In IHDR's data, width (4), height
  // (4) and bit depth (1) come before the colour type, so the colour type is byte 25. This relies
  // on IHDR coming first.
  constexpr std::size_t kColourTypeAt = 8 + 8 + 9;  // signature, IHDR's length and type, 9 bytes in
  if (bytes.size() <= kColourTypeAt || bytes[kColourTypeAt] != kPaletteColourType)
    return std::nullopt;
  // Chunk lengths are trusted here only because check_chunks has already bounded them all up to
  // IEND.
  for (std::size_t at = kPngSignature.size(); at + kChunkFrame <= bytes.size();) {
    const uint32_t length = big_endian(bytes, at);
    const auto type = bytes.subspan(at + 4, 4);
    if (std::equal(type.begin(), type.end(), "IEND")) return std::nullopt;
    if (!std::equal(type.begin(), type.end(), "PLTE")) {
      at += kChunkFrame + length;
      continue;
    }
    // A length that is not a multiple of 3 is left for stb to refuse. 256 or more entries already
    // cover every 8-bit index.
    if (length % 3 != 0 || length / 3 >= kFullPalette)
      return std::nullopt;  // stb's own refusal, or full
    PaddedPalette padded;
    padded.entries = length / 3;
    std::set<uint32_t> own;
    for (std::size_t i = 0; i < padded.entries; ++i) {
      const std::size_t p = at + 8 + 3 * i;
      own.insert((uint32_t{bytes[p]} << 16) | (uint32_t{bytes[p + 1]} << 8) | bytes[p + 2]);
    }
    std::vector<uint8_t> chunk = {'P', 'L', 'T', 'E'};
    chunk.insert(chunk.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    // Colours count up from the start and skip the palette's own, so each added colour is distinct
    // and absent from the palette. A 2-entry palette, for example, gets 254 added entries at
    // indices 2 to 255.
    uint32_t colour = 0x010203;  // any start will do; the palette's own are skipped
    for (std::size_t index = padded.entries; index < kFullPalette; ++index, ++colour) {
      while (own.count(colour)) ++colour;
      padded.added[colour] = static_cast<int>(index);
      for (int shift : {16, 8, 0}) chunk.push_back(static_cast<uint8_t>(colour >> shift));
    }
    // The file is rebuilt as the bytes before the old PLTE, then the new chunk's length (768, as
    // the type is not counted), its type and data, and a fresh CRC over type and data, then
    // everything after the old chunk.
    padded.png.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    put_big_endian(padded.png, static_cast<uint32_t>(chunk.size() - 4));
    padded.png.insert(padded.png.end(), chunk.begin(), chunk.end());
    put_big_endian(padded.png, chunk_crc(chunk));
    padded.png.insert(padded.png.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + kChunkFrame + length),
                      bytes.end());
    return padded;
  }
  return std::nullopt;
}

}  // namespace

bool is_png(std::span<const uint8_t> bytes) {
  return bytes.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

ColourImage decode_png(std::span<const uint8_t> bytes, const std::string& name) {
  // The plain form uses the picture-file limits; decode_photo passes its own byte cap and size
  // check.
  return decode_png(bytes, name, kPngReadLimit, [&name](int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxPngWidth || h > kMaxPngHeight || long{w} * h > kMaxPngPixels) {
      throw PicError(name + ": PNG of " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels is larger than any picture (at most " +
                     std::to_string(kMaxPngHeight) + " rows and " + std::to_string(kMaxPngPixels) +
                     " pixels)");
    }
  });
}

ColourImage decode_png(std::span<const uint8_t> bytes, const std::string& name,
                       std::size_t max_bytes, const std::function<void(int, int)>& check_size) {
  if (!is_png(bytes)) throw PicError(name + ": not a PNG file");
  if (bytes.size() > max_bytes) throw PicError(name + ": PNG file too large");
  int w = 0, h = 0, channels = 0;
  // stbi_info_from_memory reads only the header, giving the size check below a width and height
  // without any pixels decoded.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    throw PicError(name + ": unreadable PNG (" + stbi_failure_reason() + ")");
  }
  // The header's size, before a byte is decoded.
  check_size(w, h);
  check_chunks(bytes, name);
  const std::optional<PaddedPalette> padded = pad_palette(bytes);
  const std::span<const uint8_t> decoded = padded ? std::span<const uint8_t>(padded->png) : bytes;
  // stbi_image_free releases the pixels even when a PicError is thrown below.
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load_from_memory(decoded.data(), static_cast<int>(decoded.size()), &w, &h, &channels, 4),
      stbi_image_free);
  if (!rgba) throw PicError(name + ": unreadable PNG (" + stbi_failure_reason() + ")");

  ColourImage image{w, h, std::vector<uint32_t>(static_cast<std::size_t>(w) * h)};
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    const stbi_uc* p = rgba.get() + 4 * i;
    // stb was asked for 4 channels in R, G, B, A order; they are repacked as 0xAARRGGBB.
    image.argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    if (!padded) continue;
    // A colour that only an added entry carries means that pixel's index lies past the real
    // palette. The alpha is masked off for the lookup.
    if (const auto added = padded->added.find(image.argb[i] & 0xFFFFFF);
        added != padded->added.end()) {
      throw PicError(name + ": pixel (" + std::to_string(i % static_cast<std::size_t>(w)) + ", " +
                     std::to_string(i / static_cast<std::size_t>(w)) + ") has palette index " +
                     std::to_string(added->second) + ", beyond the PNG's palette of " +
                     std::to_string(padded->entries) + " colour" +
                     (padded->entries == 1 ? "" : "s"));
    }
  }
  return image;
}

ColourImage read_png(ByteSource& source) {
  // read_at_most limits how much is read to kPngReadLimit before decoding.
  return decode_png(read_at_most(source, kPngReadLimit, "a picture's PNG"), source.name());
}

ColourImage read_png(const std::filesystem::path& path) {
  FileSource source(path);
  return read_png(source);
}

// Written as 3-channel RGB with a row stride of width*3; alpha is not kept.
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

// Every pixel must be fully opaque and exactly equal to one of the screen's four colours;
// otherwise the first such pixel is named in the error. If two palette entries were equal, the
// loop keeps the higher value.
PixelImage to_pixel_values(const ColourImage& image, Screen screen, const std::string& name) {
  const Palette colours = screen_colours(screen);
  PixelImage out(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t argb = image.at(x, y);
      // The position text is built only when an error is thrown.
      auto where = [&] {
        return name + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      };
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
    // The & 3 keeps the palette index within 0 to 3 even for a stored value above 3.
    out.argb[i] = 0xFF000000u | colours[image.values[i] & 3];
  }
  return out;
}

}  // namespace pic
