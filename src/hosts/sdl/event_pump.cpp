#include "event_pump.h"

#include "host.h"
#include "key_translation.h"
#include "keyboard.h"
#include "screen_view.h"
#include "window_destroyed.h"

namespace wordpal::sdl {

void EventPump::post_quit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

bool EventPump::key_waiting() const { return keyboard_ != nullptr && keyboard_->pending(); }

void EventPump::wait(int timeout_ms) {
  SDL_Event event;
  const int got = timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
  if (!got) return;
  handle(event);
  take_queued();  // the wait has just read the display's events
}

void EventPump::pump() {
  SDL_PumpEvents();
  take_queued();
}

void EventPump::take_queued() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

void EventPump::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw HostEnded{HostEndReason::UserQuit};
    case SDL_SYSWMEVENT:
      // Destroyed by another client: the same end as a closed window.
      if (says_window_destroyed(event)) throw HostEnded{HostEndReason::UserQuit};
      return;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
      if (key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT))) {
        if (!event.key.repeat) view_.toggle_fullscreen();
        return;
      }
      if (switch_voice_ && key.scancode == SDL_SCANCODE_V && (key.mod & KMOD_ALT)) {
        if (!event.key.repeat) switch_voice_();
        return;
      }
      if (keyboard_ == nullptr) return;
      if (const auto stroke = pc_keystroke(key.scancode, key.mod)) keyboard_->push(*stroke);
      return;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          view_.invalidate();
          break;
        default:
          break;
      }
      return;
    default:
      return;
  }
}

}  // namespace wordpal::sdl
