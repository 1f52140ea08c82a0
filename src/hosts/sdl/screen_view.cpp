#include "screen_view.h"


#include "window_layout.h"

namespace wordpal::sdl {

ScreenView::~ScreenView() {
  if (window_) SDL_DestroyWindow(window_);
}

bool ScreenView::open(std::string& error) {
  SDL_Rect usable{0, 0, 1024, 768};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const Size size = initial_window_size({usable.w, usable.h});
  window_ = SDL_CreateWindow("WordPal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                             size.h, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  return true;
}

void ScreenView::present_if_changed(const pc::Video& video) {
  if (!window_) return;
  const bool changed = video.take_change(shown_generation_);
  if (!changed && !stale_) return;
  stale_ = false;
  draw(video);
}

void ScreenView::draw(const pc::Video& video) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const Rect box = letterbox({surface->w, surface->h});
  if (box.w <= 0 || box.h <= 0) return;
  pc::render_screen(video, pixels_);

  SDL_LockSurface(surface);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const bool xrgb = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                    surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  auto* corner = static_cast<uint8_t*>(surface->pixels) + box.y * surface->pitch +
                 box.x * surface->format->BytesPerPixel;
  if (xrgb) {
    scaler_.scale(pixels_.pixels.data(), pixels_.width, pixels_.height,
                  reinterpret_cast<uint32_t*>(corner), box.w, box.h,
                  surface->pitch / static_cast<int>(sizeof(uint32_t)));
  } else {
    converted_.resize(static_cast<std::size_t>(box.w) * box.h);
    scaler_.scale(pixels_.pixels.data(), pixels_.width, pixels_.height, converted_.data(), box.w,
                  box.h, box.w);
    SDL_ConvertPixels(box.w, box.h, SDL_PIXELFORMAT_RGB888, converted_.data(),
                      box.w * static_cast<int>(sizeof(uint32_t)), surface->format->format, corner,
                      surface->pitch);
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
}

void ScreenView::toggle_fullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  stale_ = true;
}

}  // namespace wordpal::sdl
