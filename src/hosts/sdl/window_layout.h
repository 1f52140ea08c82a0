#pragma once
// Where the PC's screen goes in the window. A PC monitor showed the 320x200
// (or 640x200) picture at 4:3, so its pixels were taller than wide; the window
// keeps that shape and letter-boxes whatever room is left.

namespace wordpal::sdl {

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The window's first size on a display with this much usable room: the 4:3
// picture at the largest scale, in quarter steps of 320x240, that stays
// within 85% of the room both ways; never below 320x240.
Size initial_window_size(Size usable);

// The 4:3 picture centred in a window of this many pixels, as large as fits.
Rect letterbox(Size window);

}  // namespace wordpal::sdl
