// Times one present of the window's picture by the two ways SDL offers: the
// sharp scaler writing into the window's own surface (what the window does),
// and SDL's renderer with a streaming texture the scaler writes into (software
// or OpenGL renderer). Each way is timed for a whole frame and for an
// 8-source-row band (an arrow moving), up to the display server having the
// pixels. Built and run under Xvfb by present_timing.sh.
// Usage: present_timing WIDTH HEIGHT surface|software|opengl FRAMES
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sharp_scaler.h"
#include "window_layout.h"

namespace {

using Clock = std::chrono::steady_clock;
using wordpal::sdl::SharpScaler;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::vector<uint32_t> noise(uint32_t seed) {
  std::vector<uint32_t> v(320 * 200);
  for (auto& p : v) {
    seed = seed * 1103515245u + 12345u;
    p = (seed >> 8) & 0xFFFFFFu;
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]), frames = std::atoi(argv[4]);
  const std::string way = argv[3];
  const auto t_open = Clock::now();
  // As the window does: its surface in the processor's memory, not backed
  // by an OpenGL texture.
  if (way == "surface") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("timing", 0, 0, w, h, 0);
  if (!window) return 1;
  const wordpal::sdl::Rect box = wordpal::sdl::letterbox({w, h});
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  if (way != "surface") {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, way.c_str());
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
      std::fprintf(stderr, "no %s renderer: %s\n", way.c_str(), SDL_GetError());
      return 1;
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                box.w, box.h);
  }
  const std::vector<uint32_t> screens[2] = {noise(1), noise(2)};
  std::vector<uint32_t> band_screens[2] = {screens[0], screens[0]};
  std::copy_n(screens[1].begin() + 96 * 320, 8 * 320, band_screens[1].begin() + 96 * 320);
  SharpScaler scaler;
  const SharpScaler::RowSpan span = SharpScaler::rows_showing(200, box.h, 96, 103);

  const auto present = [&](const std::vector<uint32_t>& src, int first, int end) {
    if (!renderer) {
      SDL_Surface* s = SDL_GetWindowSurface(window);
      auto* corner = static_cast<uint8_t*>(s->pixels) + box.y * s->pitch + box.x * 4;
      scaler.scale_rows(src.data(), 320, 200, reinterpret_cast<uint32_t*>(corner), box.w, box.h,
                        s->pitch / 4, first, end);
      const SDL_Rect r{box.x, box.y + first, box.w, end - first};
      SDL_UpdateWindowSurfaceRects(window, &r, 1);
      return;
    }
    const SDL_Rect r{0, first, box.w, end - first};
    void* pixels;
    int pitch;
    SDL_LockTexture(texture, &r, &pixels, &pitch);
    // The locked pointer is row `first`; the scaler addresses from row 0.
    auto* row0 = static_cast<uint32_t*>(pixels) - static_cast<std::ptrdiff_t>(first) * (pitch / 4);
    scaler.scale_rows(src.data(), 320, 200, row0, box.w, box.h, pitch / 4, first, end);
    SDL_UnlockTexture(texture);
    const SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    uint32_t one;
    const SDL_Rect px{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &px, SDL_PIXELFORMAT_RGB888, &one, 4);  // wait for the server
  };
  present(screens[0], 0, box.h);
  const double open_ms = ms_since(t_open);

  std::vector<double> whole, band;
  for (int i = 0; i < frames; ++i) {
    auto t = Clock::now();
    present(screens[i % 2], 0, box.h);
    whole.push_back(ms_since(t));
  }
  present(band_screens[0], 0, box.h);
  for (int i = 0; i < frames; ++i) {
    auto t = Clock::now();
    present(band_screens[(i + 1) % 2], span.first, span.end);
    band.push_back(ms_since(t));
  }
  std::sort(whole.begin(), whole.end());
  std::sort(band.begin(), band.end());
  std::printf(
      "%s %dx%d: open+first %.1f ms, whole frame %.2f ms (least %.2f), band of %d rows %.2f ms "
      "(least %.2f); medians of %d\n",
      way.c_str(), w, h, open_ms, whole[whole.size() / 2], whole.front(), span.end - span.first,
      band[band.size() / 2], band.front(), frames);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
