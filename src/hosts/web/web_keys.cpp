/*
 * Maps the page's KeyboardEvent.code names to the PC's key ids through a fixed table of 92
 * entries, and the page's modifier bits to key modifiers. With these, web_keystroke turns a key
 * the page queued into the BIOS keystroke the program reads. web_key_codes lists the table's codes
 * that yield a keystroke under some modifier bits.
 */
#include "web_keys.h"

#include <array>
#include <utility>

namespace wordpal::web {
namespace {

using pc::KeyId;

// clang-format off
constexpr std::array<std::pair<std::string_view, KeyId>, 92> kCodes{{
    {"KeyA", KeyId::A}, {"KeyB", KeyId::B}, {"KeyC", KeyId::C}, {"KeyD", KeyId::D},
    {"KeyE", KeyId::E}, {"KeyF", KeyId::F}, {"KeyG", KeyId::G}, {"KeyH", KeyId::H},
    {"KeyI", KeyId::I}, {"KeyJ", KeyId::J}, {"KeyK", KeyId::K}, {"KeyL", KeyId::L},
    {"KeyM", KeyId::M}, {"KeyN", KeyId::N}, {"KeyO", KeyId::O}, {"KeyP", KeyId::P},
    {"KeyQ", KeyId::Q}, {"KeyR", KeyId::R}, {"KeyS", KeyId::S}, {"KeyT", KeyId::T},
    {"KeyU", KeyId::U}, {"KeyV", KeyId::V}, {"KeyW", KeyId::W}, {"KeyX", KeyId::X},
    {"KeyY", KeyId::Y}, {"KeyZ", KeyId::Z},
    {"Digit1", KeyId::Digit1}, {"Digit2", KeyId::Digit2}, {"Digit3", KeyId::Digit3},
    {"Digit4", KeyId::Digit4}, {"Digit5", KeyId::Digit5}, {"Digit6", KeyId::Digit6},
    {"Digit7", KeyId::Digit7}, {"Digit8", KeyId::Digit8}, {"Digit9", KeyId::Digit9},
    {"Digit0", KeyId::Digit0},
    {"F1", KeyId::F1}, {"F2", KeyId::F2}, {"F3", KeyId::F3}, {"F4", KeyId::F4},
    {"F5", KeyId::F5}, {"F6", KeyId::F6}, {"F7", KeyId::F7}, {"F8", KeyId::F8},
    {"F9", KeyId::F9}, {"F10", KeyId::F10}, {"F11", KeyId::F11}, {"F12", KeyId::F12},
    {"Escape", KeyId::Escape}, {"Minus", KeyId::Minus}, {"Equal", KeyId::Equals},
    {"Backspace", KeyId::Backspace}, {"Tab", KeyId::Tab},
    {"BracketLeft", KeyId::LeftBracket}, {"BracketRight", KeyId::RightBracket},
    {"Enter", KeyId::Enter}, {"Semicolon", KeyId::Semicolon}, {"Quote", KeyId::Apostrophe},
    {"Backquote", KeyId::Grave}, {"Backslash", KeyId::Backslash},
    {"IntlBackslash", KeyId::NonUsBackslash}, {"Comma", KeyId::Comma},
    {"Period", KeyId::Period}, {"Slash", KeyId::Slash}, {"Space", KeyId::Space},
    {"Home", KeyId::Home}, {"ArrowUp", KeyId::Up}, {"PageUp", KeyId::PageUp},
    {"ArrowLeft", KeyId::Left}, {"ArrowRight", KeyId::Right}, {"End", KeyId::End},
    {"ArrowDown", KeyId::Down}, {"PageDown", KeyId::PageDown}, {"Insert", KeyId::Insert},
    {"Delete", KeyId::Delete}, {"PrintScreen", KeyId::PrintScreen},
    {"NumpadEnter", KeyId::KeypadEnter}, {"NumpadDivide", KeyId::KeypadDivide},
    {"NumpadMultiply", KeyId::KeypadMultiply}, {"NumpadSubtract", KeyId::KeypadMinus},
    {"NumpadAdd", KeyId::KeypadPlus}, {"NumpadDecimal", KeyId::KeypadPeriod},
    {"Numpad0", KeyId::Keypad0}, {"Numpad1", KeyId::Keypad1}, {"Numpad2", KeyId::Keypad2},
    {"Numpad3", KeyId::Keypad3}, {"Numpad4", KeyId::Keypad4}, {"Numpad5", KeyId::Keypad5},
    {"Numpad6", KeyId::Keypad6}, {"Numpad7", KeyId::Keypad7}, {"Numpad8", KeyId::Keypad8},
    {"Numpad9", KeyId::Keypad9},
}};
// clang-format on

}  // namespace

// A linear scan with exact, case-sensitive comparison: "keya" or an unlisted code finds nothing
// and gives nullopt.
std::optional<KeyId> key_id(std::string_view code) {
  for (const auto& [name, id] : kCodes) {
    if (name == code) return id;
  }
  return std::nullopt;
}

// Each flag is tested on its own, so any other bits are ignored. The five results fill
// KeyModifiers by position, in the order Shift, Ctrl, Alt, Caps Lock, Num Lock.
pc::KeyModifiers key_modifiers(unsigned modifiers) {
  return {(modifiers & kShift) != 0, (modifiers & kCtrl) != 0, (modifiers & kAlt) != 0,
          (modifiers & kCapsLock) != 0, (modifiers & kNumLock) != 0};
}

// Gives nullopt when the code is not in the table. Otherwise bios_keystroke decides, with the
// modifiers first converted by key_modifiers.
std::optional<pc::Keystroke> web_keystroke(std::string_view code, unsigned modifiers) {
  const auto id = key_id(code);
  if (!id) return std::nullopt;
  return pc::bios_keystroke(*id, key_modifiers(modifiers));
}

// Joins the codes with single spaces, in table order, with nothing before the first. The result is
// an empty string when no code yields a keystroke.
std::string web_key_codes() {
  std::string codes;
  const auto add_if_used = [&codes](std::string_view code) {
    // Tries every modifier value from 0 up to all five flags together, and stops at the first that
    // yields a keystroke, so each code is added at most once. For example, "KeyA" goes in at m = 0
    // if that already gives a keystroke.
    for (unsigned m = 0; m <= (kShift | kCtrl | kAlt | kCapsLock | kNumLock); ++m) {
      if (!web_keystroke(code, m)) continue;
      if (!codes.empty()) codes += ' ';
      codes += code;
      return;
    }
  };
  for (const auto& entry : kCodes) add_if_used(entry.first);
  return codes;
}

}  // namespace wordpal::web
