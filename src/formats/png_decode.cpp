/*
 * Turns a PNG byte span into 0xAARRGGBB pixels. Chunks are walked from just after the signature
 * and each one's CRC is checked: IHDR gives the size and format, PLTE and tRNS build the palette
 * or colour key, and IDAT bodies are joined together. The joined data is inflated to exactly
 * height rows, each a filter byte plus row_bytes. Each row is then unfiltered against the row
 * above, and its samples are unpacked into colours. Every error returns at once through fail,
 * which clears the image, so a caller gets either a whole picture or an empty one with a sentence.
 */
#include "png_decode.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "inflate_exactly.h"

namespace wordpal {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t big_endian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct Header {
  uint32_t width = 0;
  uint32_t height = 0;
  int depth = 0;
  int colour_type = 0;
};

int channels(int colour_type) {
  switch (colour_type) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette index
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 0;
  }
}

// Grey and palette images may pack 1, 2, 4 or 8 bits a sample; the other accepted types only 8, so
// 16-bit images are refused.
bool depth_allowed(int colour_type, int depth) {
  if (colour_type == 0 || colour_type == 3)
    return depth == 1 || depth == 2 || depth == 4 || depth == 8;
  return depth == 8;
}

// Picks whichever of left a, above b and upper-left c lies nearest to a+b-c, with ties going to a,
// then b. E.g. a=10, b=20, c=15: p=15, distances 5, 5, 0, so c.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

PngDecoding decode_png_bytes(std::span<const uint8_t> bytes, long max_pixels) {
  PngDecoding result;
  // Each error path goes through this, so a returned failure never carries a half-filled image.
  const auto fail = [&](std::string problem) {
    result.image = {};
    result.problem = std::move(problem);
    return result;
  };
  if (bytes.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
    return fail("it is not a PNG file");

  std::optional<Header> header;
  std::vector<uint32_t> palette;               // 0xAARRGGBB
  std::optional<std::array<uint16_t, 3>> key;  // tRNS colour of a grey or RGB image
  std::vector<uint8_t> data;
  bool data_ended = false;  // IDAT chunks must follow each other
  bool seen_data = false;
  bool ended = false;
  // at always points at a chunk's 4-byte length. A chunk is length, type, body and CRC, which is
  // 12 bytes plus its body. The loop stops only at IEND, and any bytes after it are ignored.
  for (std::size_t at = kSignature.size(); !ended;) {
    if (bytes.size() - at < 12) return fail("it is cut short (no IEND chunk)");
    const uint32_t length = big_endian(&bytes[at]);
    // Compared against the bytes left minus 12, never by adding to at, so a length near 2^32
    // cannot wrap past the bound.
    if (length > bytes.size() - at - 12) return fail("it is cut short (a chunk runs past its end)");
    const uint8_t* type = &bytes[at + 4];
    const uint8_t* body = &bytes[at + 8];
    const uint32_t crc = big_endian(body + length);
    if (static_cast<uint32_t>(crc32(0, type, length + 4)) != crc)
      return fail("it is damaged (a chunk's checksum is wrong)");
    const std::string name(reinterpret_cast<const char*>(type), 4);
    at += 12 + length;
    // The first chunk must be IHDR, so header is set for every later chunk; tRNS and the code
    // after the loop rely on that when they dereference it.
    if (!header && name != "IHDR") return fail("it is damaged (it does not start with IHDR)");
    if (seen_data && name != "IDAT") data_ended = true;
    if (name == "IHDR") {
      if (header || length != 13) return fail("it is damaged (a wrong IHDR chunk)");
      header = Header{big_endian(body), big_endian(body + 4), body[8], body[9]};
      if (body[10] != 0 || body[11] != 0) return fail("it is damaged (unknown compression)");
      if (body[12] != 0) return fail("it is interlaced: save it without interlacing");
      if (channels(header->colour_type) == 0 || !depth_allowed(header->colour_type, header->depth))
        return fail("it uses " + std::to_string(header->depth) +
                    "-bit colour: save it with 8 bits per channel");
      if (header->width == 0 || header->height == 0) return fail("it has no pixels");
      // The product is taken in 64 bits, so 65536x65536 cannot wrap to 0 and slip under
      // max_pixels; this runs before anything is inflated.
      if (static_cast<uint64_t>(header->width) * header->height > static_cast<uint64_t>(max_pixels))
        return fail("it is " + std::to_string(header->width) + "x" +
                    std::to_string(header->height) + " pixels, far larger than a picture can be");
    } else if (name == "PLTE") {
      if (length % 3 != 0 || length == 0 || length > 768 || !palette.empty() || seen_data)
        return fail("it is damaged (a wrong palette)");
      for (uint32_t i = 0; i < length; i += 3)
        palette.push_back(0xFF000000u | (uint32_t{body[i]} << 16) | (uint32_t{body[i + 1]} << 8) |
                          body[i + 2]);
    } else if (name == "tRNS") {
      if (seen_data) return fail("it is damaged (transparency after the image)");
      // For palettes, tRNS holds one alpha byte per entry, in entry order; entries past its length
      // stay opaque.
      if (header->colour_type == 3) {
        if (length > palette.size()) return fail("it is damaged (a wrong transparency chunk)");
        for (uint32_t i = 0; i < length; ++i)
          palette[i] = (palette[i] & 0xFFFFFFu) | (uint32_t{body[i]} << 24);
      } else if (header->colour_type == 0 && length == 2) {
        // Grey and RGB keys are 16-bit big-endian samples; a pixel whose samples equal the key
        // becomes fully transparent.
        key = std::array<uint16_t, 3>{static_cast<uint16_t>((body[0] << 8) | body[1]), 0, 0};
      } else if (header->colour_type == 2 && length == 6) {
        key = std::array<uint16_t, 3>{static_cast<uint16_t>((body[0] << 8) | body[1]),
                                      static_cast<uint16_t>((body[2] << 8) | body[3]),
                                      static_cast<uint16_t>((body[4] << 8) | body[5])};
      } else {
        return fail("it is damaged (a wrong transparency chunk)");
      }
    } else if (name == "IDAT") {
      if (data_ended) return fail("it is damaged (its image data is split)");
      seen_data = true;
      data.insert(data.end(), body, body + length);
    } else if (name == "IEND") {
      ended = true;
    } else if ((type[0] & 0x20) == 0) {
      return fail("it needs a PNG feature WordPal does not read (" + name + "): save it plainly");
    }
  }
  if (!seen_data) return fail("it has no image data");
  if (header->colour_type == 3 && palette.empty()) return fail("it is damaged (no palette)");

  const int samples = channels(header->colour_type);
  const std::size_t bits_per_pixel = static_cast<std::size_t>(samples) * header->depth;
  // Bytes per row, rounded up: width 5 at 2-bit palette is 10 bits, so 2 bytes; width 3 RGB is 9
  // bytes.
  const std::size_t row_bytes = (header->width * bits_per_pixel + 7) / 8;
  const std::size_t stride = std::max<std::size_t>(1, bits_per_pixel / 8);  // filter distance
  // Each row is stored with a leading filter-type byte, hence row_bytes + 1; a stream that
  // inflates to any other size is refused.
  const auto raw = inflate_exactly(data, header->height * (row_bytes + 1), DeflateWrapping::Zlib);
  if (!raw) return fail("it is damaged (its image data does not unpack to its size)");

  DecodedPng& image = result.image;
  image.width = static_cast<int>(header->width);
  image.height = static_cast<int>(header->height);
  image.argb.resize(static_cast<std::size_t>(image.width) * image.height);
  std::vector<uint8_t> previous(row_bytes, 0);
  std::vector<uint8_t> row(row_bytes);
  for (uint32_t y = 0; y < header->height; ++y) {
    const uint8_t* line = &(*raw)[y * (row_bytes + 1)];
    const uint8_t filter = line[0];
    if (filter > 4) return fail("it is damaged (an unknown row filter)");
    for (std::size_t i = 0; i < row_bytes; ++i) {
      // a, b and c are the decoded bytes to the left, above and upper-left. Bytes of the first
      // pixel have no left neighbour and use 0; the first row's above is the zeroed previous.
      const int a = i >= stride ? row[i - stride] : 0;
      const int b = previous[i];
      const int c = i >= stride ? previous[i - stride] : 0;
      int predicted = 0;
      switch (filter) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: break;
      }
      // The cast wraps the sum modulo 256, which is how a filter is undone.
      row[i] = static_cast<uint8_t>(line[1 + i] + predicted);
    }
    for (uint32_t x = 0; x < header->width; ++x) {
      uint32_t argb = 0;
      if (header->depth < 8) {
        // Sub-byte samples are packed with the leftmost pixel in the high bits. E.g. depth 2, x=5:
        // bit 10, byte 1, shift 8-2-2=4, mask 3.
        const std::size_t bit = x * static_cast<std::size_t>(header->depth);
        const int shift = 8 - header->depth - static_cast<int>(bit % 8);
        const int value = (row[bit / 8] >> shift) & ((1 << header->depth) - 1);
        if (header->colour_type == 3) {
          if (static_cast<std::size_t>(value) >= palette.size())
            return fail("it is damaged (a pixel names a colour its palette lacks)");
          argb = palette[value];
        } else {
          // Spreads the sample over 0..255: at depth 2, value 2 becomes 2*255/3 = 170; the key is
          // compared with the unscaled value.
          const uint32_t grey = static_cast<uint32_t>(value * 255 / ((1 << header->depth) - 1));
          argb = 0xFF000000u | grey * 0x010101u;
          if (key && (*key)[0] == value) argb &= 0xFFFFFFu;
        }
      } else {
        const uint8_t* p = &row[x * static_cast<std::size_t>(samples)];
        switch (header->colour_type) {
          case 0:
            argb = 0xFF000000u | p[0] * 0x010101u;
            if (key && (*key)[0] == p[0]) argb &= 0xFFFFFFu;
            break;
          case 2:
            argb = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            if (key && (*key)[0] == p[0] && (*key)[1] == p[1] && (*key)[2] == p[2])
              argb &= 0xFFFFFFu;
            break;
          case 3:
            if (p[0] >= palette.size())
              return fail("it is damaged (a pixel names a colour its palette lacks)");
            argb = palette[p[0]];
            break;
          case 4: argb = (uint32_t{p[1]} << 24) | p[0] * 0x010101u; break;
          default:
            argb = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            break;
        }
      }
      image.argb[y * static_cast<std::size_t>(image.width) + x] = argb;
    }
    std::swap(previous, row);
  }
  return result;
}

}  // namespace wordpal
