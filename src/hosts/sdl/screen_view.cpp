/*
 * Draws the PC's screen into the window's own surface and sends only what changed.
 * present_if_changed draws when the video's generation has moved on or invalidate() has set
 * stale_. draw renders into pixels_ and compares it with shown_, the last picture drawn, to find
 * the changed rows. It redraws the whole letter-box when the surface, box or screen size differs,
 * or a redraw or frame is due. Afterwards the two buffers swap. show_hear_again and
 * toggle_fullscreen go through invalidate(), so their next present repaints everything.
 */
#include "screen_view.h"

#include "window_destroyed.h"

#include <algorithm>
#include <utility>

namespace wordpal::sdl {

ScreenView::~ScreenView() {
  if (!window_) return;
  SDL_DestroyWindow(window_);
  take_window_errors();
}

bool ScreenView::open(std::string& error) {
  SDL_Rect usable{0, 0, 1024, 768};
  // Usable bounds leave out the desktop's panels; the full display's bounds are used when they
  // cannot be had.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const Size size = initial_window_size({usable.w, usable.h});
  window_ = SDL_CreateWindow("WordPal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                             size.h, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  end_run_when_destroyed(window_);
  return true;
}

void ScreenView::present_if_changed(const pc::Video& video) {
  if (!window_) return;
  const bool changed = video.take_change(shown_generation_);
  // stale_ forces a draw even when the video is unchanged, as after an expose, a resize or a frame
  // switched on.
  if (!changed && !stale_) return;
  stale_ = false;
  draw(video);
}

namespace {

// The first and last rows that differ between two screens of one size;
// first > last when none do.
std::pair<int, int> changed_rows(const pc::Screen& a, const pc::Screen& b) {
  const auto row_differs = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(y) * a.width;
    return !std::equal(a.pixels.begin() + at, a.pixels.begin() + at + a.width,
                       b.pixels.begin() + at);
  };
  // Both scans go inward: with no differing row, first reaches height and last stays at height -
  // 1, so first > last. Both screens must be the same size, which draw checks before calling.
  int first = 0;
  while (first < a.height && !row_differs(first)) ++first;
  int last = a.height - 1;
  while (last > first && !row_differs(last)) --last;
  return {first, last};
}

}  // namespace

void ScreenView::draw(const pc::Video& video) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const Rect box = letterbox({surface->w, surface->h});
  if (box.w <= 0 || box.h <= 0) return;
  pc::render_screen(video, pixels_);

  // Whatever the window last showed is trusted only when it was drawn the
  // same way: same letter-box, same screen size, nothing asking for a redraw.
  // A frame is drawn whole: a band would scale over its sides.
  const bool whole = redraw_all_ || hear_again_ || surface != shown_surface_ ||
                     !(box == shown_box_) || pixels_.width != shown_.width ||
                     pixels_.height != shown_.height;
  redraw_all_ = false;
  // While framed every draw is whole, since a band scaled across the box's full width would paint
  // over the frame's sides.
  if (whole) {
    SDL_LockSurface(surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    scale_band(surface, box, 0, box.h);
    SDL_UnlockSurface(surface);
    if (hear_again_) draw_frame(surface, box);
    SDL_UpdateWindowSurface(window_);
  } else {
    // Only reached when pixels_ and shown_ have the same size, which changed_rows needs.
    const auto [first_src, last_src] = changed_rows(pixels_, shown_);
    if (first_src > last_src) return;
    const SharpScaler::RowSpan rows =
        SharpScaler::rows_showing(pixels_.height, box.h, first_src, last_src);
    if (rows.first >= rows.end) return;
    SDL_LockSurface(surface);
    scale_band(surface, box, rows.first, rows.end);
    SDL_UnlockSurface(surface);
    const SDL_Rect band{box.x, box.y + rows.first, box.w, rows.end - rows.first};
    SDL_UpdateWindowSurfaceRects(window_, &band, 1);
  }
  // Swapping avoids a copy: pixels_ keeps the older frame only until the next render_screen
  // overwrites it.
  std::swap(shown_, pixels_);
  shown_box_ = box;
  shown_surface_ = surface;
}

void ScreenView::scale_band(SDL_Surface* surface, const Rect& box, int first, int end) {
  // These two formats keep a pixel in 32 bits with the colours where the scaler writes them, so it
  // draws straight into the surface, its stride being pitch over four bytes.
  const bool xrgb = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                    surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  auto* corner = static_cast<uint8_t*>(surface->pixels) + box.y * surface->pitch +
                 box.x * surface->format->BytesPerPixel;
  if (xrgb) {
    scaler_.scale_rows(pixels_.pixels.data(), pixels_.width, pixels_.height,
                       reinterpret_cast<uint32_t*>(corner), box.w, box.h,
                       surface->pitch / static_cast<int>(sizeof(uint32_t)), first, end);
    return;
  }
  // Other formats go through a box-sized buffer of stride box.w; only rows [first, end) are
  // converted into the surface, offset from the box's corner.
  converted_.resize(static_cast<std::size_t>(box.w) * box.h);
  scaler_.scale_rows(pixels_.pixels.data(), pixels_.width, pixels_.height, converted_.data(), box.w,
                     box.h, box.w, first, end);
  SDL_ConvertPixels(box.w, end - first, SDL_PIXELFORMAT_RGB888,
                    converted_.data() + static_cast<std::size_t>(first) * box.w,
                    box.w * static_cast<int>(sizeof(uint32_t)), surface->format->format,
                    corner + static_cast<std::ptrdiff_t>(first) * surface->pitch, surface->pitch);
}

void ScreenView::show_hear_again(bool on) {
  // No change, no redraw: invalidate() would force a whole repaint.
  if (on == hear_again_) return;
  hear_again_ = on;
  invalidate();
}

void ScreenView::draw_frame(SDL_Surface* surface, const Rect& box) {
  // The page's ear button's pink, a sixtieth of the picture's width thick.
  const Uint32 ear = SDL_MapRGB(surface->format, 0xFF, 0x99, 0xBB);
  // For example, a 960-pixel-wide box gets 16-pixel sides, and a box under 180 pixels still gets
  // 3.
  const int t = std::max(3, box.w / 60);
  const SDL_Rect sides[] = {{box.x, box.y, box.w, t},
                            {box.x, box.y + box.h - t, box.w, t},
                            {box.x, box.y, t, box.h},
                            {box.x + box.w - t, box.y, t, box.h}};
  for (const SDL_Rect& side : sides) SDL_FillRect(surface, &side, ear);
}

void ScreenView::toggle_fullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The window's size and surface change, so the next present draws whole.
  invalidate();
}

}  // namespace wordpal::sdl
