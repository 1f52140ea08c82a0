#pragma once
// Which of the X server's events and errors say that our window is gone:
// pure, so that they are tried without a display (window_destroyed.cpp acts
// on them). For X11 builds only: it needs Xlib's headers.

#include <X11/Xlib.h>

namespace wordpal::sdl {

// The X server's note that `window` itself was destroyed. A DestroyNotify
// also comes for the window's children (its `event` field is then ours), and
// the window's other notes (unmapped when minimised, say) keep it alive.
inline bool destroys_window(const XEvent& event, XID window) {
  return event.type == DestroyNotify && event.xdestroywindow.window == window;
}

// An error from a request on `window` after it went (a draw as much as a
// window request): dropped, as the run is ending. Any other error, or one
// about another resource, is not ours to take.
inline bool error_about_window(const XErrorEvent& error, XID window) {
  return error.resourceid == window &&
         (error.error_code == BadWindow || error.error_code == BadDrawable);
}

}  // namespace wordpal::sdl
