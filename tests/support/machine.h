#pragma once
// A PC on the fake host with the program's state, and helpers for looking at
// its screen and making pictures.

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "state/program.h"
#include "screen/video_services.h"
#include "support/fake_host.h"

namespace wordpal::test {

struct Machine {
  explicit Machine(pc::PcSettings settings = {}) : pc(host, std::move(settings)) {}
  FakeHost host;
  pc::Pc pc;
  ProgramState state;
  Program program{pc, state};

  std::span<uint8_t, pc::Video::kMemoryBytes> video() { return pc.video_memory(); }
  // The byte of the 80-byte line `y` at byte column `col`.
  uint8_t& screen_byte(int col, int y) { return video()[pc::Video::pixel_offset(col, y)]; }
  // The 2-bit value of pixel (x, y) in mode 4.
  int pixel(int x, int y) {
    return (screen_byte(x / 4, y) >> (6 - 2 * (x % 4))) & 3;
  }
};

// A picture of `frames` frames with the given header; the rows of frame f
// (from 1) hold the bytes fill(f, i) for their i-th byte.
template <typename Fill>
std::vector<uint8_t> make_picture(int16_t width, uint16_t height, int frames, Fill fill) {
  const int row_bytes = std::max(0, width >> 2);
  std::vector<uint8_t> bytes;
  for (int f = 1; f <= frames; ++f) {
    const uint8_t header[6] = {uint8_t(width), uint8_t(uint16_t(width) >> 8), uint8_t(height),
                               uint8_t(height >> 8), 0x12, 0x34};
    bytes.insert(bytes.end(), header, header + 6);
    for (int i = 0; i < row_bytes * height; ++i) bytes.push_back(fill(f, i));
  }
  return bytes;
}

// Every byte of video memory set to a varied, non-zero pattern.
inline void fill_video(Machine& m, uint8_t seed = 1) {
  uint32_t s = seed;
  for (uint8_t& b : m.video()) {
    s = s * 1103515245u + 12345u;
    b = uint8_t((s >> 16) | 1);
  }
}

}  // namespace wordpal::test
