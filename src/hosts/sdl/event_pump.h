#pragma once
// The desktop's events: keys into the PC's key ring, the window's own keys
// (F11 and Alt-Enter for full screen) and its redraws, and the ends of a run
// (the window closed, a signal's quit event), which end the host's wait by
// throwing HostEnded{UserQuit}.

#include <SDL.h>

#include <functional>
#include <utility>

namespace wordpal::pc {
class Keyboard;
}

namespace wordpal::sdl {

class ScreenView;

class EventPump {
 public:
  explicit EventPump(ScreenView& view) : view_(view) {}

  // Keys go into this ring from now on; before, they are dropped.
  void attach(pc::Keyboard& keyboard) { keyboard_ = &keyboard; }
  // Alt-V goes to `switch_voice` instead of the key ring (a repeat is
  // ignored); without one Alt-V is the program's like any key.
  void on_alt_v(std::function<void()> switch_voice) { switch_voice_ = std::move(switch_voice); }

  // Waits up to `timeout_ms` (-1: no limit) for one event, then takes every
  // other waiting event too. Throws HostEnded when the run is to end.
  void wait(int timeout_ms);
  // Reads the display's events once and handles all that are queued.
  // (SDL_PollEvent would read the display again for every event.)
  void pump();
  // Whether a key is in the ring for the program.
  bool key_waiting() const;

  // Posts a quit event, which ends the next wait: safe from any thread (the
  // signal watch's wake-up).
  static void post_quit();

 private:
  void take_queued();
  void handle(const SDL_Event& event);

  ScreenView& view_;
  pc::Keyboard* keyboard_ = nullptr;
  std::function<void()> switch_voice_;
};

}  // namespace wordpal::sdl
