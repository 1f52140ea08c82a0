#pragma once
// A small pack to break in one way at a time, and the PNGs and zips to break
// it with.

#include <zlib.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "pack_commands.h"
#include "pack_files.h"

namespace pack_test {

inline const std::string kEnglishPack = std::string(WORDPAL_SOURCE_DIR) + "/data/packs/en";

inline std::vector<uint8_t> bytes_of(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}
// A literal whole, NUL bytes included.
template <std::size_t N>
std::vector<uint8_t> bytes_of(const char (&text)[N]) {
  return std::vector<uint8_t>(text, text + N - 1);
}

inline void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void put_chunk(std::vector<uint8_t>& png, const char* type,
                      const std::vector<uint8_t>& data) {
  put_be32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  put_be32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// An 8-bit RGBA PNG of `argb` pixels (0xAARRGGBB), rows unfiltered.
inline std::vector<uint8_t> make_png(int width, int height, const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
      raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                             static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
    }
  }
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
  uLongf packed_size = static_cast<uLongf>(packed.size());
  compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packed_size);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put_be32(header, static_cast<uint32_t>(width));
  put_be32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  put_chunk(png, "IHDR", header);
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", {});
  return png;
}

// A picture in the activity colours: black, green, red, brown.
inline std::vector<uint8_t> activity_png(int width, int height, uint32_t odd_pixel = 0) {
  constexpr uint32_t kColours[4] = {0xFF000000, 0xFF00AA00, 0xFFAA0000, 0xFFAA5500};
  std::vector<uint32_t> argb(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = kColours[(i * 7 + i / 13) % 4];
  if (odd_pixel) argb[static_cast<std::size_t>(width) * 2 + 5] = odd_pixel;  // at (5, 2)
  return make_png(width, height, argb);
}

inline const std::string kHeader =
    "#format:wordpal-pack-1\n#id:farm\n#name:On the farm\n#language:en\n#author:A teacher\n"
    "#licence:CC0\nid\tword\tsentence\tquestion\tanswer\n";

inline std::string row(const std::string& id, const std::string& answer = "") {
  return id + "\t" + id + "\tThe " + id + " is here.\tWhat is here?\t" +
         (answer.empty() ? "The [" + id + "] is here." : answer) + "\n";
}

// Four words, "cow", "hen", "pig" and "dog": a three-frame picture each but
// the pig's, a still.
inline wordpal::PackFiles small_pack() {
  wordpal::PackFiles files;
  files["pack.tsv"] = bytes_of(kHeader + row("cow") + row("hen") + row("pig") + row("dog"));
  for (const char* id : {"cow", "hen", "dog"})
    files[std::string("pictures/") + id + ".png"] = activity_png(312, 63);
  files["pictures/pig.png"] = activity_png(104, 63);
  return files;
}

// `bytes` with every `from` replaced by `to`, of the same length: a zip's
// names changed after it was written, in its local headers and its directory.
inline std::vector<uint8_t> replaced(std::vector<uint8_t> bytes, std::string_view from,
                                     std::string_view to) {
  for (auto at = bytes.begin();
       (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end();)
    at = std::copy(to.begin(), to.end(), at);
  return bytes;
}

}  // namespace pack_test
