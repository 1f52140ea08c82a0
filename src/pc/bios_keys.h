#pragma once
// What the PC's BIOS puts in its keyboard buffer for a key pressed: the
// character code and the scan code of the 83-key PC keyboard, read as a US
// layout. Keys are named by a host-neutral identity, so that every host (the
// desktop's SDL events, a browser's key codes) maps its own events to KeyId
// and shares this one table.

#include <cstdint>
#include <optional>

#include "keyboard.h"

namespace wordpal::pc {

// The physical keys of today's keyboards, by position (a US legend).
// Laid out by rows of the keyboard:
// clang-format off
enum class KeyId : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,  // kept in order: F1..F10 are counted
  Escape, Minus, Equals, Backspace, Tab, LeftBracket, RightBracket, Enter, Semicolon,
  Apostrophe, Grave, Backslash, NonUsHash, NonUsBackslash, Comma, Period, Slash, Space,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete, PrintScreen,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadEnter, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus,
};
// clang-format on

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // either Alt, or AltGr
  bool caps_lock = false;
  bool num_lock = false;
};

// The keystroke a key press gives with these modifiers, or nothing when the
// BIOS stores none: keys the PC keyboard lacks, Ctrl with a key that has no
// control code, Ctrl-Alt combinations, Print Screen (the program keeps
// Shift-PrtSc switched off).
std::optional<Keystroke> bios_keystroke(KeyId key, KeyModifiers modifiers);

}  // namespace wordpal::pc
