#pragma once
// What the PC's BIOS would put in its keyboard buffer for a key pressed on
// today's keyboard: the character code and the scan code of the 83-key PC
// keyboard, read as a US layout whatever the desktop's layout is.

#include <SDL_keyboard.h>

#include <optional>

#include "keyboard.h"

namespace wordpal::sdl {

// The keystroke a key press gives with these modifiers held (and Caps Lock /
// Num Lock as in `modifiers`), or nothing when the BIOS stores none: modifier
// keys alone, keys the PC keyboard lacks, Ctrl with a key that has no control
// code, Ctrl-Alt combinations, Print Screen (the program keeps Shift-PrtSc
// switched off).
std::optional<pc::Keystroke> pc_keystroke(SDL_Scancode key, Uint16 modifiers);

}  // namespace wordpal::sdl
