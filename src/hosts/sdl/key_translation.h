#pragma once
// The desktop's keys as the PC sees them: an SDL key press is mapped to the
// host-neutral KeyId and modifiers, and the PC's BIOS table (bios_keys.h)
// gives the keystroke.

#include <SDL_keyboard.h>

#include <optional>

#include "bios_keys.h"

namespace wordpal::sdl {

// The physical key, or nothing for modifier keys alone and keys no KeyId names.
std::optional<pc::KeyId> key_id(SDL_Scancode key);

// SDL's modifier bits as the BIOS table reads them (AltGr counts as Alt).
pc::KeyModifiers key_modifiers(Uint16 modifiers);

// The keystroke the BIOS stores for this key press, or nothing (see
// pc::bios_keystroke).
std::optional<pc::Keystroke> pc_keystroke(SDL_Scancode key, Uint16 modifiers);

}  // namespace wordpal::sdl
