#include "switch_keys.h"

namespace wordpal::sdl {
namespace {

bool is_modifier(SDL_Scancode key) { return key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI; }

}  // namespace

std::optional<SwitchRole> SwitchKeys::press(const SDL_Keysym& key, bool scanning) {
  if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) || is_modifier(key.scancode)) {
    return std::nullopt;
  }
  if (scanning && key.scancode == SDL_SCANCODE_ESCAPE) return SwitchRole::Second;
  if (!scanning && key.scancode != SDL_SCANCODE_RETURN) return std::nullopt;
  if (!down_) down_ = key.scancode;
  return SwitchRole::Choose;
}

bool SwitchKeys::release(const SDL_Keysym& key) {
  if (down_ != key.scancode) return false;
  down_.reset();
  return true;
}

}  // namespace wordpal::sdl
