#include "window_destroyed.h"

#ifdef WORDPAL_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "x11_window_events.h"
#endif

namespace wordpal::sdl {

#ifdef WORDPAL_HAVE_X11
namespace {

// Xlib calls its error handler with no pointer of ours, so what it needs is
// kept here, set once per process by end_run_when_destroyed.
Display* watched_display = nullptr;
XID watched_window = 0;
int (*handler_before)(Display*, XErrorEvent*) = nullptr;
bool destroyed = false;

// Errors about the window once it is gone: the run is ending by then (the
// DestroyNotify comes first), so they are dropped.
int on_x_error(Display* display, XErrorEvent* error) {
  if (error_about_window(*error, watched_window)) {
    destroyed = true;
    return 0;
  }
  return handler_before ? handler_before(display, error) : 0;
}

}  // namespace

void end_run_when_destroyed(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched_display = info.info.x11.display;
  watched_window = info.info.x11.window;
  if (handler_before == nullptr) handler_before = XSetErrorHandler(&on_x_error);
  // The X server's events come through as SDL_SYSWMEVENT too.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool says_window_destroyed(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return false;
  }
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (destroys_window(x, watched_window)) destroyed = true;
  return destroyed;
}

bool window_destroyed() { return destroyed; }
void take_window_errors() {
  if (watched_display != nullptr) XSync(watched_display, False);
}
#else
void end_run_when_destroyed(SDL_Window*) {}
bool says_window_destroyed(const SDL_Event&) { return false; }
bool window_destroyed() { return false; }
void take_window_errors() {}
#endif

}  // namespace wordpal::sdl
