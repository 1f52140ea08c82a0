#pragma once
// A window destroyed by another client (`xdotool windowclose`, a window
// manager's kill) ends the run as a closed one does: status 0, no message.
// On X11, SDL learns of it only when its next request on the window fails,
// and Xlib's default handler for that error prints it and exits with status
// 1. Instead, the X server's note that the window is gone (DestroyNotify,
// through SDL's system events) ends the host's wait, and errors about the
// window are taken here; other errors go on to the handler before (SDL's,
// then Xlib's).

#include <SDL.h>

namespace wordpal::sdl {

// Watches `window` from now on, for the rest of the process (Xlib's handler
// is one per process). Does nothing where the window is not an X11 one.
void end_run_when_destroyed(SDL_Window* window);

// Whether `event` (an SDL_SYSWMEVENT) says the watched window is gone; it is
// remembered for window_destroyed().
bool says_window_destroyed(const SDL_Event& event);

// Whether the window was destroyed by another client. Then SDL must not be
// shut down: its shutdown gives errors back to Xlib's own handler before it
// reads the last of them (a wake-up SDL sent to the window after it was
// gone) and Xlib would print it and exit with status 1. The process is
// ending anyway; its connections close with it.
bool window_destroyed();

// After the window is destroyed on our side: waits for the X server's
// answers to every request sent so far, so that errors about a window that
// was already gone reach the handler above before SDL's shutdown hands
// errors back to Xlib's.
void take_window_errors();

}  // namespace wordpal::sdl
