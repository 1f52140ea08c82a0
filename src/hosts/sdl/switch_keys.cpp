/*
 * Turns window key events into switch roles. press remembers which key went down as Choose or
 * Next, so that release answers only for that key.
 */
#include "switch_keys.h"

namespace wordpal::sdl {
namespace {

bool is_modifier(SDL_Scancode key) { return key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI; }

}  // namespace

std::optional<SwitchRole> SwitchKeys::press(const SDL_Keysym& key, bool scanning) {
  // Shift alone does not stop a press from being a switch.
  if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) || is_modifier(key.scancode)) {
    return std::nullopt;
  }
  if (scanning && key.scancode == SDL_SCANCODE_ESCAPE) return SwitchRole::Second;
  if (!scanning && key.scancode == SDL_SCANCODE_SPACE) {
    next_down_ = true;
    return SwitchRole::Next;
  }
  if (!scanning && key.scancode != SDL_SCANCODE_RETURN) return std::nullopt;
  // A second choosing key while one is down still gives Choose, but only the first key's release
  // counts.
  if (!down_) down_ = key.scancode;
  return SwitchRole::Choose;
}

std::optional<SwitchRole> SwitchKeys::release(const SDL_Keysym& key) {
  if (next_down_ && key.scancode == SDL_SCANCODE_SPACE) {
    next_down_ = false;
    return SwitchRole::Next;
  }
  if (down_ != key.scancode) return std::nullopt;
  down_.reset();
  return SwitchRole::Choose;
}

}  // namespace wordpal::sdl
