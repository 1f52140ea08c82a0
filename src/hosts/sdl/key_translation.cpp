/*
 * Maps SDL scancodes to the PC's KeyId and SDL modifier bits to the BIOS table's flags. Where SDL
 * numbers keys in a run (letters, digits 1-9, F1-F10, keypad 1-9), the KeyId is found by offset
 * from the run's first key. Every other key is looked up one by one in kOthers. pc_keystroke joins
 * the two results and asks bios_keystroke for the stored keystroke.
 */
#include "key_translation.h"

#include <array>
#include <utility>

namespace wordpal::sdl {
namespace {

using pc::KeyId;

// Keys whose SDL codes do not run in the same order as KeyId.
constexpr std::array<std::pair<SDL_Scancode, KeyId>, 39> kOthers{{
    {SDL_SCANCODE_ESCAPE, KeyId::Escape},
    {SDL_SCANCODE_MINUS, KeyId::Minus},
    {SDL_SCANCODE_EQUALS, KeyId::Equals},
    {SDL_SCANCODE_BACKSPACE, KeyId::Backspace},
    {SDL_SCANCODE_TAB, KeyId::Tab},
    {SDL_SCANCODE_LEFTBRACKET, KeyId::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyId::RightBracket},
    {SDL_SCANCODE_RETURN, KeyId::Enter},
    {SDL_SCANCODE_SEMICOLON, KeyId::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyId::Apostrophe},
    {SDL_SCANCODE_GRAVE, KeyId::Grave},
    {SDL_SCANCODE_BACKSLASH, KeyId::Backslash},
    {SDL_SCANCODE_NONUSHASH, KeyId::NonUsHash},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyId::NonUsBackslash},
    {SDL_SCANCODE_COMMA, KeyId::Comma},
    {SDL_SCANCODE_PERIOD, KeyId::Period},
    {SDL_SCANCODE_SLASH, KeyId::Slash},
    {SDL_SCANCODE_SPACE, KeyId::Space},
    {SDL_SCANCODE_HOME, KeyId::Home},
    {SDL_SCANCODE_UP, KeyId::Up},
    {SDL_SCANCODE_PAGEUP, KeyId::PageUp},
    {SDL_SCANCODE_LEFT, KeyId::Left},
    {SDL_SCANCODE_RIGHT, KeyId::Right},
    {SDL_SCANCODE_END, KeyId::End},
    {SDL_SCANCODE_DOWN, KeyId::Down},
    {SDL_SCANCODE_PAGEDOWN, KeyId::PageDown},
    {SDL_SCANCODE_INSERT, KeyId::Insert},
    {SDL_SCANCODE_DELETE, KeyId::Delete},
    {SDL_SCANCODE_PRINTSCREEN, KeyId::PrintScreen},
    {SDL_SCANCODE_KP_0, KeyId::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, KeyId::KeypadPeriod},
    {SDL_SCANCODE_KP_ENTER, KeyId::KeypadEnter},
    {SDL_SCANCODE_KP_DIVIDE, KeyId::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyId::KeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyId::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, KeyId::KeypadPlus},
    {SDL_SCANCODE_F11, KeyId::F11},
    {SDL_SCANCODE_F12, KeyId::F12},
    {SDL_SCANCODE_0, KeyId::Digit0},
}};

// Valid only where KeyId holds a run's members consecutively in SDL's order. For example,
// SDL_SCANCODE_C is two past SDL_SCANCODE_A, so it gives KeyId::A plus 2.
KeyId offset(KeyId first, int n) { return static_cast<KeyId>(static_cast<int>(first) + n); }

}  // namespace

std::optional<pc::KeyId> key_id(SDL_Scancode key) {
  // SDL numbers letters, digits 1-9, F1-F10 and keypad 1-9 in runs.
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return offset(KeyId::A, key - SDL_SCANCODE_A);
  // Digit 0 lies outside this run because SDL numbers it after 9, so it is looked up in kOthers.
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9)
    return offset(KeyId::Digit1, key - SDL_SCANCODE_1);
  // F11 and F12 are not taken from this run; they come from kOthers.
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10)
    return offset(KeyId::F1, key - SDL_SCANCODE_F1);
  // Keypad 0 follows keypad 9 in SDL's numbering, so it too is looked up in kOthers.
  if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_9) {
    return offset(KeyId::Keypad1, key - SDL_SCANCODE_KP_1);
  }
  // A linear search that stops at the first entry matching the code.
  for (const auto& [code, id] : kOthers) {
    if (code == key) return id;
  }
  // Modifier keys pressed alone, and any unlisted key, end here.
  return std::nullopt;
}

pc::KeyModifiers key_modifiers(Uint16 modifiers) {
  pc::KeyModifiers m;
  m.shift = (modifiers & KMOD_SHIFT) != 0;
  m.ctrl = (modifiers & KMOD_CTRL) != 0;
  // KMOD_MODE, which SDL sets for AltGr, sets the same alt flag.
  m.alt = (modifiers & (KMOD_ALT | KMOD_MODE)) != 0;
  // Caps Lock and Num Lock are passed on as their lock states, not as keys held down.
  m.caps_lock = (modifiers & KMOD_CAPS) != 0;
  m.num_lock = (modifiers & KMOD_NUM) != 0;
  return m;
}

std::optional<pc::Keystroke> pc_keystroke(SDL_Scancode key, Uint16 modifiers) {
  const auto id = key_id(key);
  // An unmapped key yields nothing, so the caller pushes no keystroke.
  if (!id) return std::nullopt;
  return pc::bios_keystroke(*id, key_modifiers(modifiers));
}

}  // namespace wordpal::sdl
