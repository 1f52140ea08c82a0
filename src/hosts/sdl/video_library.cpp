#include "video_library.h"

#include <SDL.h>

#include "quiet_stderr.h"
#include "window_destroyed.h"

namespace wordpal::sdl {

bool VideoLibrary::open(std::string& error) {
  {
    host_common::QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no display: ") + SDL_GetError();
      return false;
    }
  }
  open_ = true;
  // With no display SDL falls back on drivers that draw nowhere; take them
  // only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  for (const char* nowhere : {"offscreen", "dummy", "evdev"}) {
    if (driver && SDL_strcmp(driver, nowhere) == 0 && !(asked && SDL_strcmp(asked, nowhere) == 0)) {
      const char* x = SDL_getenv("DISPLAY");
      const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
      if (x && *x) {
        error = std::string("no display: cannot open the X display \"") + x + "\"";
      } else if (wayland && *wayland) {
        error = std::string("no display: cannot open the Wayland display \"") + wayland + "\"";
      } else {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
      }
      return false;
    }
  }
  return true;
}

VideoLibrary::~VideoLibrary() {
  if (!open_ || window_destroyed()) return;
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    // The sound output left SDL's audio open, its device held up in the
    // driver (a stopped server): shutting that down would wait until the
    // server goes on. The window goes; the rest ends with the process.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_Quit();
}

}  // namespace wordpal::sdl
