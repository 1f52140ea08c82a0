#pragma once
// The window and what it shows: the PC's screen turned into colours by
// render_screen and scaled with sharp pixels straight into the window's own
// framebuffer (on X11 a shared-memory image), inside a black 4:3 letter-box.
// No renderer and no texture: the picture is small and changes a few times a
// second, and drawing it on the processor this way starts fastest and takes
// the least memory. Presents only when the screen has changed (or the window
// needs drawing again), so an idle program costs nothing here; and then only
// the band of window rows that show the changed screen rows is scaled and
// sent, so an arrow moving in a menu costs a strip, not the whole window.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rgb.h"
#include "video.h"
#include "sharp_scaler.h"
#include "window_layout.h"

namespace wordpal::sdl {

class ScreenView {
 public:
  ScreenView() = default;
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;
  ~ScreenView();

  // Opens the window; false with a one-line reason. The first picture comes
  // with the first present.
  bool open(std::string& error);

  // Draws and presents when the screen changed since it was last shown (the
  // video model's generation moved on) or the window asked to be drawn again.
  void present_if_changed(const pc::Video& video);
  // The window was exposed or resized: draw again at the next chance.
  void invalidate() { stale_ = redraw_all_ = true; }
  void toggle_fullscreen();
  // Scanning rests on "hear it again": a frame in the ear's colour round the
  // picture while it does (the page lights its ear button).
  void show_hear_again(bool on);

 private:
  void draw(const pc::Video& video);
  // Scales window rows [first, end) of the letter-box into the surface.
  void scale_band(SDL_Surface* surface, const Rect& box, int first, int end);
  void draw_frame(SDL_Surface* surface, const Rect& box);

  SDL_Window* window_ = nullptr;
  pc::Screen pixels_;
  pc::Screen shown_;  // what the window shows now, to find the rows that changed
  Rect shown_box_{};
  const SDL_Surface* shown_surface_ = nullptr;
  SharpScaler scaler_;
  std::vector<uint32_t> converted_;  // for a framebuffer that is not XRGB8888

  bool stale_ = true;
  bool redraw_all_ = true;   // the window's pixels cannot be trusted
  bool hear_again_ = false;  // framed
  uint64_t shown_generation_ = 0;
};

}  // namespace wordpal::sdl
