#pragma once
// The page's keys as the PC sees them: a browser key press, named by its
// place on the keyboard (KeyboardEvent.code, so a keyboard layout or a Mac's
// Option key cannot change what Alt-S is), is mapped to the host-neutral KeyId
// and modifiers, and the PC's BIOS table (bios_keys.h) gives the keystroke.

#include <optional>
#include <string>
#include <string_view>

#include "bios_keys.h"

namespace wordpal::web {

// Modifier bits as the page sends them with each key.
enum KeyModifier : unsigned {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kCapsLock = 8,
  kNumLock = 16,
};

// The physical key for a KeyboardEvent.code ("KeyS", "Space", "Numpad7"...),
// or nothing for modifier keys alone and codes no KeyId names.
std::optional<pc::KeyId> key_id(std::string_view code);

// The page's modifier bits as the BIOS table reads them.
pc::KeyModifiers key_modifiers(unsigned modifiers);

// The keystroke the BIOS stores for this key press, or nothing (see
// pc::bios_keystroke).
std::optional<pc::Keystroke> web_keystroke(std::string_view code, unsigned modifiers);

// Every code that gives a keystroke with some modifiers, separated by spaces:
// the keys the page keeps from the browser (no scrolling, no shortcuts).
std::string web_key_codes();

}  // namespace wordpal::web
