/*
 * Turns SDL events into PC keystrokes and host actions. wait and pump drain SDL's queue through
 * handle, which throws HostEnded to end the run, acts on the window's own keys and sends switch
 * keys to the SwitchScan in switches_. Both wait and pump finish with give_due, which takes each
 * action whose time has passed and hands it to give. give turns an action into a keystroke in the
 * ring or a call to the hear-again callback. rest_shown_ holds what show_rest_ was last told, so
 * that callback runs only on a change; nothing switch-related happens until use_switches is
 * called.
 */
#include "event_pump.h"

#include <algorithm>
#include <chrono>

#include "host.h"
#include "key_translation.h"
#include "keyboard.h"
#include "screen_view.h"
#include "window_destroyed.h"

namespace wordpal::sdl {
namespace {

// The switches' time: the steady clock, in microseconds.
int64_t now_us() {
  // The steady clock never goes back, so due times compared against it are not moved by changes to
  // the wall clock.
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void EventPump::use_switches(std::optional<int64_t> scan_step_us) {
  // A second call replaces the scan, and whatever it had pending is dropped.
  switches_.emplace(scan_step_us);
}

void EventPump::program_waits(bool waiting) {
  if (!switches_) return;
  switches_->set_waiting(waiting, now_us());
  show_rest();
}

void EventPump::new_prompt() {
  if (!switches_) return;
  switches_->new_prompt();
  show_rest();
}

void EventPump::voice_heard(bool heard) {
  if (!switches_) return;
  // The voice counts as heard again only when an F12 handler exists to act on it.
  switches_->set_voice(heard && hear_again_);
  show_rest();
}

void EventPump::show_rest() {
  const bool resting = switches_ && switches_->at_hear_again();
  if (resting == rest_shown_) return;
  rest_shown_ = resting;
  if (show_rest_) show_rest_(resting);
}

void EventPump::give(host_common::SwitchAction action) {
  using host_common::SwitchAction;
  // The rest display is brought up to date first, since the step that produced this action may
  // have moved scanning on or off "hear it again".
  show_rest();
  if (action == SwitchAction::HearAgain) {
    if (hear_again_) hear_again_();
    return;
  }
  // RestOnHearAgain only changes the display, which show_rest has done; without a ring, keys are
  // dropped.
  if (action == SwitchAction::RestOnHearAgain || keyboard_ == nullptr) return;
  // Every action other than Choose and Menu becomes Space.
  SDL_Scancode key = SDL_SCANCODE_SPACE;
  if (action == SwitchAction::Choose) key = SDL_SCANCODE_RETURN;
  if (action == SwitchAction::Menu) key = SDL_SCANCODE_ESCAPE;
  if (const auto stroke = pc_keystroke(key, KMOD_NONE)) keyboard_->push(*stroke);
}

void EventPump::give_due() {
  if (!switches_) return;
  const int64_t now = now_us();
  // The next due time is asked for again after each action, because due() can set a later step;
  // the loop stops at the first time still ahead.
  for (auto when = switches_->next_due_us(); when && *when <= now;
       when = switches_->next_due_us()) {
    const auto action = switches_->due(*when);
    if (!action) return;
    give(*action);
  }
}

void EventPump::post_quit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

bool EventPump::key_waiting() const { return keyboard_ != nullptr && keyboard_->pending(); }

void EventPump::wait(int timeout_ms) {
  // A switch's action due sooner ends the wait then (rounded up: never
  // before it is due, so no wait ends with nothing to do).
  if (const auto due = switches_ ? switches_->next_due_us() : std::nullopt) {
    // Worked example: due 2,500 us ahead gives 2500/1000+1 = 3 ms; already past due gives 0+1 = 1
    // ms. The cap keeps the result within int.
    const int64_t left_us = std::max<int64_t>(0, *due - now_us());
    const int due_ms = static_cast<int>(std::min<int64_t>(left_us, 3'600'000'000) / 1000 + 1);
    timeout_ms = timeout_ms < 0 ? due_ms : std::min(timeout_ms, due_ms);
  }
  SDL_Event event;
  // Both calls return 0 when no event came, whether on timeout or on error.
  const int got = timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
  if (got) {
    handle(event);
    take_queued();  // the wait has just read the display's events
  }
  // Runs even when the wait timed out, because that timeout is when a scanning step falls due.
  give_due();
}

void EventPump::pump() {
  SDL_PumpEvents();
  take_queued();
  give_due();
}

void EventPump::take_queued() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

void EventPump::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw HostEnded{HostEndReason::UserQuit};
    case SDL_SYSWMEVENT:
      // Destroyed by another client: the same end as a closed window.
      if (says_window_destroyed(event)) throw HostEnded{HostEndReason::UserQuit};
      return;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      const bool enter =
          key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
      // F11 or Alt with either Enter; this is checked before the ring test, so full screen works
      // before attach.
      if (key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT))) {
        // Repeats are ignored, so a held key does not toggle full screen back and forth.
        if (!event.key.repeat) view_.toggle_fullscreen();
        return;
      }
      if (switch_voice_ && key.scancode == SDL_SCANCODE_V && (key.mod & KMOD_ALT)) {
        if (!event.key.repeat) switch_voice_();
        return;
      }
      if (hear_again_ && key.scancode == SDL_SCANCODE_F12) {
        if (!event.key.repeat) hear_again_();
        return;
      }
      // Without a ring every remaining key is dropped, switch keys included.
      if (keyboard_ == nullptr) return;
      if (const auto which =
              switches_ ? switch_keys_.press(key, switches_->scanning()) : std::nullopt) {
        give_due();  // what was due before this press comes first
        if (*which == SwitchRole::Choose) {
          switches_->press(now_us());
        } else if (*which == SwitchRole::Next) {
          switches_->press_next(now_us());
        } else if (!event.key.repeat) {
          give(switches_->second_switch(now_us()));
        }
        return;
      }
      // Keys with no KeyId make no keystroke.
      if (const auto stroke = pc_keystroke(key.scancode, key.mod)) keyboard_->push(*stroke);
      return;
    }
    case SDL_KEYUP: {
      // The switch's own key, whatever modifiers are held by now.
      if (!switches_ || keyboard_ == nullptr) return;
      const auto which = switch_keys_.release(event.key.keysym);
      if (!which) return;
      give_due();
      const auto action = *which == SwitchRole::Next ? switches_->release_next(now_us())
                                                     : switches_->release(now_us());
      if (action) give(*action);
      return;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        // invalidate makes the view redraw after it was uncovered or resized.
        case SDL_WINDOWEVENT_MAXIMIZED: view_.invalidate(); break;
        default: break;
      }
      return;
    default: return;
  }
}

}  // namespace wordpal::sdl
