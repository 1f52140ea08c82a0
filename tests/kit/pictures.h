#pragma once
// Picture files made by the tests, benchmarks and fuzzers themselves, so that
// none of them depends on the real picture disk.
//
// The fixture disk's pictures are solid blocks whose bytes say what they are:
// frame k of word w is filled with the byte 3w + k, so one byte of the screen
// tells which word's picture, and which frame, landed there.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wordpal::test {

// A picture of `frames` frames with the given header; the rows of frame f
// (from 1) hold the bytes fill(f, i) for their i-th byte. The header's third
// word is 0x3412, which the program never reads.
template <typename Fill>
std::vector<uint8_t> make_picture(int16_t width, uint16_t height, int frames, Fill fill) {
  const int row_bytes = std::max(0, width >> 2);
  std::vector<uint8_t> bytes;
  for (int f = 1; f <= frames; ++f) {
    const uint8_t header[6] = {uint8_t(width),
                               uint8_t(uint16_t(width) >> 8),
                               uint8_t(height),
                               uint8_t(height >> 8),
                               0x12,
                               0x34};
    bytes.insert(bytes.end(), header, header + 6);
    for (int i = 0; i < row_bytes * height; ++i) bytes.push_back(fill(f, i));
  }
  return bytes;
}

// One solid frame per fill byte, with a zero third header word.
std::vector<uint8_t> solid_frames(int width, int height, const std::vector<uint8_t>& fills);

// Fixture picture sizes and bytes.
constexpr int kWordWidth = 64, kWordHeight = 40;  // three frames
constexpr int kArrowWidth = 16, kArrowHeight = 8;
constexpr uint8_t kArrowByte = 0x1B, kExitByte = 0x2C, kTitleByte = 0x3D;
constexpr uint8_t kWordpalByte = 0xE4, kLogoByte = 0x77;
constexpr int kLogoWidth = 40, kLogoHeight = 10;

inline uint8_t word_frame_byte(int word, int frame) {
  return static_cast<uint8_t>(3 * word + frame);
}

// A packed logo of one solid kLogoWidth x kLogoHeight frame of kLogoByte, as
// one run packet after another.
std::vector<uint8_t> packed_logo();

struct FixtureChoice {
  bool with_logo = true;     // logo.dat
  bool with_wordpal = true;  // the full-screen title image
};

// The fixture disk's files, by the names DOS finds them under ("flashlight"
// is the file FLASHLIG).
using NamedFile = std::pair<std::string, std::vector<uint8_t>>;
std::vector<NamedFile> fixture_pictures(FixtureChoice choice = {});

}  // namespace wordpal::test
