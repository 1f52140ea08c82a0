// Turning the screen into colours, beside a plain 16000-byte copy measured in
// the same run as the yardstick. Rendering runs for every frame a window
// shows and for every screenshot.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "busy_screen.h"
#include "rgb.h"
#include "video.h"

namespace {

using wordpal::pc::Screen;
using wordpal::pc::Video;

void BM_RenderYardstickMemcpy16000(benchmark::State& state) {
  std::array<uint8_t, 16000> from{}, to{};
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint8_t>(i * 7);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 16000);
}
BENCHMARK(BM_RenderYardstickMemcpy16000);

void BM_RenderMode4(benchmark::State& state) {
  const Video video = wordpal::bench::busy_mode4_screen();
  Screen screen;
  for (auto _ : state) {
    wordpal::pc::render_screen(video, screen);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 16000);  // video bytes decoded
}
BENCHMARK(BM_RenderMode4);

void BM_RenderText80x25(benchmark::State& state) {
  Video video;  // mode 3
  for (int i = 0; i < 80 * 25; ++i) {
    video.memory()[2 * i] = static_cast<uint8_t>(32 + i % 95);
    video.memory()[2 * i + 1] = static_cast<uint8_t>(i);
  }
  Screen screen;
  for (auto _ : state) {
    wordpal::pc::render_screen(video, screen);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderText80x25);

}  // namespace
