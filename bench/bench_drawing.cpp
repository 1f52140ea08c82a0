// How drawing and unpacking compare with a plain copy of the 16000 bytes of
// a full screen, measured in the same run as the yardstick.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "state/program.h"
#include "kit/null_host.h"
#include "kit/pictures.h"
#include "pc.h"
#include "screen/logo.h"
#include "screen/picture.h"

namespace {

using wordpal::DRAW_COPY;
using wordpal::DRAW_XOR;

struct Machine {
  wordpal::test::NullHost host;
  wordpal::pc::Pc pc{host, {}};
  wordpal::ProgramState state;
  wordpal::Program program{pc, state};
  Machine() { pc.set_video_mode(4); }
};

// A picture of `frames` frames, width x height, filled with varied bytes.
std::vector<uint8_t> make_picture(int width, int height, int frames) {
  uint32_t seed = 12345;
  return wordpal::test::make_picture(static_cast<int16_t>(width), static_cast<uint16_t>(height),
                                     frames, [&seed](int, int) {
                                       seed = seed * 1103515245u + 12345u;
                                       return uint8_t(seed >> 16);
                                     });
}

// A full-screen drawing of the kind a logo holds: a plain background, filled
// shapes in the three colours, a dithered band and a strip of fine detail.
std::vector<uint8_t> logo_pixels() {
  std::vector<uint8_t> rows(80 * 200, 0);
  auto set_pixel = [&](int x, int y, int v) {
    uint8_t& b = rows[y * 80 + x / 4];
    const int shift = 6 - 2 * (x % 4);
    b = uint8_t((b & ~(3 << shift)) | (v << shift));
  };
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int dx = x - 160, dy = y - 90;
      int v = 0;
      if (dx * dx + dy * dy < 70 * 70) v = 1;
      if (dx * dx + dy * dy < 40 * 40) v = 2;
      if (x > 30 && x < 110 && y > 20 && y < 60) v = 3;
      if (y >= 95 && y < 145 && x >= 20 && x < 300) {  // shaded texture
        const uint32_t h = uint32_t(x * 374761393u + y * 668265263u);
        v = int((h ^ (h >> 13)) * 1274126177u >> 30);
      }
      if (y >= 150 && y < 170) v = ((x + y) & 1) ? 2 : 0;  // dithered band
      if (y >= 175 && y < 190 && x > 40 && x < 280) {      // lettering-like detail
        v = ((x * 7 + y * 13) % 11 < 4) ? 3 : 0;
      }
      set_pixel(x, y, v);
    }
  }
  return rows;
}

// Packs rows the way "logo.dat" is packed: runs of 3 to 130 equal bytes,
// literals of 1 to 128 bytes between them.
std::vector<uint8_t> pack_logo(const std::vector<uint8_t>& rows, int width, int height) {
  const auto n = static_cast<uint16_t>(6 + rows.size());
  std::vector<uint8_t> out = {0,
                              0,
                              uint8_t(n),
                              uint8_t(n >> 8),
                              uint8_t(width),
                              uint8_t(width >> 8),
                              uint8_t(height),
                              uint8_t(height >> 8),
                              0,
                              0};
  std::size_t i = 0;
  std::vector<uint8_t> literal;
  auto flush_literal = [&] {
    for (std::size_t s = 0; s < literal.size(); s += 128) {
      const std::size_t len = std::min<std::size_t>(128, literal.size() - s);
      out.push_back(uint8_t(len - 1));
      out.insert(out.end(), literal.begin() + s, literal.begin() + s + len);
    }
    literal.clear();
  };
  while (i < rows.size()) {
    std::size_t run = 1;
    while (i + run < rows.size() && run < 130 && rows[i + run] == rows[i]) ++run;
    if (run >= 3) {
      flush_literal();
      out.push_back(uint8_t(0x80 + run - 3));
      out.push_back(rows[i]);
      i += run;
    } else {
      literal.push_back(rows[i++]);
    }
  }
  flush_literal();
  return out;
}

void BM_Memcpy16000(benchmark::State& st) {
  std::vector<uint8_t> src(16000, 0x5A), dst(16000);
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * 16000);
}
BENCHMARK(BM_Memcpy16000);

void draw_full_screen(benchmark::State& st, wordpal::DrawMode mode) {
  Machine m;
  const auto picture = make_picture(320, 200, 1);
  for (auto _ : st) {
    wordpal::draw_picture(m.program, 0, 0, picture, mode, 1);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * 16000);
}
void BM_DrawFullScreenCopy(benchmark::State& st) { draw_full_screen(st, DRAW_COPY); }
void BM_DrawFullScreenXor(benchmark::State& st) { draw_full_screen(st, DRAW_XOR); }
BENCHMARK(BM_DrawFullScreenCopy);
BENCHMARK(BM_DrawFullScreenXor);

// One frame of a three-frame word picture, 104 by 63, at an activity's place.
void BM_DrawWordFrame(benchmark::State& st) {
  Machine m;
  const auto picture = make_picture(104, 63, 3);
  for (auto _ : st) {
    wordpal::draw_picture(m.program, 108, 40, picture, DRAW_COPY, 2);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * 26 * 63);
}
BENCHMARK(BM_DrawWordFrame);

void BM_UnpackFullScreenLogo(benchmark::State& st) {
  const auto packed = pack_logo(logo_pixels(), 320, 200);
  for (auto _ : st) {
    auto block = wordpal::unpack_logo(packed);
    benchmark::DoNotOptimize(block.data());
  }
  st.counters["packed_bytes"] = double(packed.size());
  st.SetBytesProcessed(int64_t(st.iterations()) * 16006);
}
BENCHMARK(BM_UnpackFullScreenLogo);

}  // namespace
