#pragma once
// A full mode-4 screen of varied bytes on the title's colours, so that no
// colour is favoured: what the rendering and window benchmarks draw.

#include <cstdint>

#include "video.h"

namespace wordpal::bench {

inline pc::Video busy_mode4_screen() {
  pc::Video video;
  video.set_mode(4);
  video.set_colour(0, 20);
  video.set_colour(1, 0);
  uint32_t x = 12345;
  for (uint8_t& b : video.memory()) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return video;
}

}  // namespace wordpal::bench
