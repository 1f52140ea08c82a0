// One frame of the desktop window: the screen turned into colours and scaled
// with sharp pixels into the window's 4:3 letter-box, at a usual window size
// and at full screen on a 4K display. What the window does per changed frame
// on the processor, short of handing the pixels to the display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "busy_screen.h"
#include "rgb.h"
#include "sharp_scaler.h"
#include "video.h"
#include "window_layout.h"

namespace {

using wordpal::pc::Screen;
using wordpal::pc::Video;

void BM_WindowFrame(benchmark::State& state) {
  const wordpal::sdl::Rect box =
      wordpal::sdl::letterbox({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  const Video video = wordpal::bench::busy_mode4_screen();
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

// The arrow moving in a menu: a few rows of the screen change, and the
// window redraws only the band of its rows that show them. The cost includes
// rendering the screen and finding the changed rows, as the window does.
void BM_WindowArrowMoved(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const wordpal::sdl::Rect box = wordpal::sdl::letterbox({width, static_cast<int>(state.range(1))});
  Video video = wordpal::bench::busy_mode4_screen();
  Screen shown;
  Screen pixels;
  wordpal::pc::render_screen(video, shown);
  wordpal::sdl::SharpScaler scaler;
  std::vector<uint32_t> window(static_cast<std::size_t>(width) * state.range(1));
  scaler.scale(shown.pixels.data(), shown.width, shown.height, window.data(), box.w, box.h, width);
  // An 8-line arrow at screen rows 96..103 (bytes 0..1 of those lines:
  // even lines from 0, odd lines from 0x2000, 80 bytes a line).
  int flip = 0;
  int64_t rows_sent = 0;
  for (auto _ : state) {
    flip ^= 0xFF;
    auto memory = video.memory();
    for (int line = 96; line < 104; ++line) {
      const int at = (line % 2) * 0x2000 + (line / 2) * 80 + 4;
      memory[at] = static_cast<uint8_t>(memory[at] ^ 0xFF);
    }
    wordpal::pc::render_screen(video, pixels);
    int first = 0;
    while (first < pixels.height && std::equal(pixels.pixels.begin() + first * pixels.width,
                                               pixels.pixels.begin() + (first + 1) * pixels.width,
                                               shown.pixels.begin() + first * pixels.width)) {
      ++first;
    }
    int last = pixels.height - 1;
    while (last > first && std::equal(pixels.pixels.begin() + last * pixels.width,
                                      pixels.pixels.begin() + (last + 1) * pixels.width,
                                      shown.pixels.begin() + last * pixels.width)) {
      --last;
    }
    const auto span = wordpal::sdl::SharpScaler::rows_showing(pixels.height, box.h, first, last);
    scaler.scale_rows(pixels.pixels.data(), pixels.width, pixels.height, window.data(), box.w,
                      box.h, width, span.first, span.end);
    rows_sent += span.end - span.first;
    std::swap(shown, pixels);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.counters["rows"] =
      benchmark::Counter(static_cast<double>(rows_sent) /
                         static_cast<double>(std::max<int64_t>(1, state.iterations())));
  state.SetBytesProcessed(rows_sent * int64_t(box.w) * 4);
}
BENCHMARK(BM_WindowArrowMoved)
    ->Args({1040, 780})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
