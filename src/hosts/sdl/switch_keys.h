#pragma once
// Which of the window's key events are the switches (see switch_scan.h).
// A press is a switch by its key and the modifiers held with it: scanning,
// any key without Ctrl, Alt or a logo key chooses and Esc is the second
// switch; without scanning (two switches) Enter chooses and Space is the
// Next switch. A release belongs to a switch when it is the key that went
// down as it, whatever is held by the time it comes up: a child who leans on Alt while letting go must not
// leave the switch down (a Menu a second later, the next press lost).
//
// Pure: no SDL call, only its key types.

#include <SDL_keyboard.h>

#include <optional>

namespace wordpal::sdl {

enum class SwitchRole { Choose, Second, Next };

class SwitchKeys {
 public:
  // The switch a key press is, if any. A choosing press while another key is
  // down as the switch is still Choose (SwitchScan takes it as the same
  // press); the first key stays the one whose release counts.
  std::optional<SwitchRole> press(const SDL_Keysym& key, bool scanning);
  // The switch this key's release lets go (Choose or Next), if any.
  std::optional<SwitchRole> release(const SDL_Keysym& key);

 private:
  std::optional<SDL_Scancode> down_;  // the key that went down as the switch
  bool next_down_ = false;            // two switches: Space went down as Next
};

}  // namespace wordpal::sdl
