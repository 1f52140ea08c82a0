/*
 * Sizes the window and places the 4:3 picture in it, both rounded to whole pixels.
 */
#include "window_layout.h"

#include <algorithm>
#include <cmath>

namespace wordpal::sdl {

Size initial_window_size(Size usable) {
  const double room = 0.85;
  const double fit = std::min(usable.w * room / 320.0, usable.h * room / 240.0);
  // With 1920x1080 of room, fit = min(5.1, 3.825) = 3.825, floored to quarters gives 3.75, so the
  // window is 1200x900.
  const double scale = std::max(1.0, std::floor(fit * 4.0) / 4.0);
  return {static_cast<int>(std::lround(320 * scale)), static_cast<int>(std::lround(240 * scale))};
}

Rect letterbox(Size window) {
  if (window.w <= 0 || window.h <= 0) return {};
  int w = window.w;
  int h = static_cast<int>(std::lround(w * 3.0 / 4.0));
  if (h > window.h) {
    h = window.h;
    w = static_cast<int>(std::lround(h * 4.0 / 3.0));
  }
  // In a 1000x600 window, h = 750 is too tall, so the picture is 800x600 at x 100, y 0.
  return {(window.w - w) / 2, (window.h - h) / 2, w, h};
}

}  // namespace wordpal::sdl
