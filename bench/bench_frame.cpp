// One frame of the desktop window: the screen turned into colours and scaled
// with sharp pixels into the window's 4:3 letter-box, at a usual window size
// and at full screen on a 4K display. What the window does per changed frame
// on the processor, short of handing the pixels to the display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "rgb.h"
#include "sharp_scaler.h"
#include "video.h"
#include "window_layout.h"

namespace {

using wordpal::pc::Screen;
using wordpal::pc::Video;

Video title_like_screen() {
  Video video;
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

void BM_WindowFrame(benchmark::State& state) {
  const wordpal::sdl::Rect box =
      wordpal::sdl::letterbox({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  const Video video = title_like_screen();
  Screen pixels;
  wordpal::sdl::SharpScaler scaler;
  std::vector<uint32_t> window(static_cast<std::size_t>(state.range(0)) * state.range(1));
  for (auto _ : state) {
    wordpal::pc::render_screen(video, pixels);
    scaler.scale(pixels.pixels.data(), pixels.width, pixels.height, window.data(), box.w, box.h,
                 static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(box.w) * box.h * 4);
}
BENCHMARK(BM_WindowFrame)->Args({1040, 780})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

}  // namespace
