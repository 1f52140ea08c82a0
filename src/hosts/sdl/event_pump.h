#pragma once
// The desktop's events: keys into the PC's key ring, the window's own keys
// (F11 and Alt-Enter for full screen) and its redraws, and the ends of a run
// (the window closed, a signal's quit event), which end the host's wait by
// throwing HostEnded{UserQuit}. With switch access the switch's keys go to
// a SwitchScan instead, and the ring gets the keys they stand for.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "switch_keys.h"
#include "switch_scan.h"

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
  // F12, a key the PC keyboard never had (so the program never sees it, and
  // with switches it is no switch), goes to `hear_again`: the child asks to
  // hear the prompt again. A repeat is ignored. The switches ask for it the
  // same way (scanning's rest on "hear it again", Space held with two).
  void on_f12(std::function<void()> hear_again) { hear_again_ = std::move(hear_again); }
  // `show(true)` when scanning rests on "hear it again", `show(false)` when
  // it moves on.
  void on_hear_again_rest(std::function<void(bool)> show) { show_rest_ = std::move(show); }

  // Switch access from now on (see switch_scan.h). With `scan_step_us`,
  // scanning: any key without Ctrl or Alt is the choosing switch and Esc the
  // second. Without: Enter is the choosing switch (held a second, Menu),
  // Space the Next switch (held a second, hear it again) and every other key
  // passes as it is.
  void use_switches(std::optional<int64_t> scan_step_us);
  // The program starts (true) or stops (false) waiting for a key: scanning
  // steps come only while it waits.
  void program_waits(bool waiting);
  // The program said a new prompt; the voice can (true) or cannot say it
  // again now. The switches offer "hear it again" by these.
  void new_prompt();
  void voice_heard(bool heard);

  // Waits up to `timeout_ms` (-1: no limit) for one event, then takes every
  // other waiting event too; ends sooner when a switch's action is due, and
  // gives it. Throws HostEnded when the run is to end.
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
  // Puts what the switches have due by now into the ring, in order.
  void give_due();
  void give(host_common::SwitchAction action);
  // Tells show_rest_ when the rest on "hear it again" began or ended.
  void show_rest();

  ScreenView& view_;
  pc::Keyboard* keyboard_ = nullptr;
  std::function<void()> switch_voice_;
  std::function<void()> hear_again_;
  std::function<void(bool)> show_rest_;
  bool rest_shown_ = false;
  std::optional<host_common::SwitchScan> switches_;
  SwitchKeys switch_keys_;
};

}  // namespace wordpal::sdl
