#pragma once
// A PC on the fake host with the program's state, and helpers for looking at
// its screen (pictures to draw come from kit/pictures.h).

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "state/program.h"
#include "screen/video_services.h"
#include "kit/fake_host.h"
#include "kit/pictures.h"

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
  int pixel(int x, int y) { return (screen_byte(x / 4, y) >> (6 - 2 * (x % 4))) & 3; }
};

// Every byte of video memory set to a varied, non-zero pattern.
inline void fill_video(Machine& m, uint8_t seed = 1) {
  uint32_t s = seed;
  for (uint8_t& b : m.video()) {
    s = s * 1103515245u + 12345u;
    b = uint8_t((s >> 16) | 1);
  }
}

}  // namespace wordpal::test
