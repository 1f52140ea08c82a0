// Keys as the PC's BIOS stores them: character code and scan code.
#include "key_translation.h"

#include <gtest/gtest.h>

#include <optional>

namespace wordpal::sdl {
namespace {

// One row of the table: the SDL key and modifier state given to pc_keystroke, and the keystroke
// expected. An empty `want` means the key must give no keystroke at all. `what` labels the row in
// failure messages.
struct KeyCase {
  const char* what;
  SDL_Scancode key;
  Uint16 mod;
  std::optional<pc::Keystroke> want;
};

// Narrows both codes to bytes. An ascii of 0 marks a key whose meaning is only in its scan code,
// such as F1 (0, 0x3B) or Alt-S (0, 0x1F).
std::optional<pc::Keystroke> ks(int ascii, int scan) {
  return pc::Keystroke{static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan)};
}

// Some rows change the scan code as well as the character. Shift-F1 gives 0x54 instead of 0x3B,
// Alt-1 gives 0x78, and Ctrl-Left gives 0x73. Caps Lock with Shift gives lower case. Keypad 8 is
// Up (0, 0x48) unless Num Lock or Shift is on, either of which gives '8'.
TEST(KeyTranslation, GivesWhatTheBiosStores) {
  const KeyCase cases[] = {
      {"a", SDL_SCANCODE_A, KMOD_NONE, ks('a', 0x1E)},
      {"Shift-A", SDL_SCANCODE_A, KMOD_LSHIFT, ks('A', 0x1E)},
      {"Caps Lock a", SDL_SCANCODE_A, KMOD_CAPS, ks('A', 0x1E)},
      {"Caps Lock Shift-a", SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, ks('a', 0x1E)},
      {"Ctrl-S is 13h", SDL_SCANCODE_S, KMOD_LCTRL, ks(0x13, 0x1F)},
      {"Ctrl-C is 03h", SDL_SCANCODE_C, KMOD_RCTRL, ks(0x03, 0x2E)},
      {"Alt-S", SDL_SCANCODE_S, KMOD_LALT, ks(0, 0x1F)},
      {"Alt-R", SDL_SCANCODE_R, KMOD_RALT, ks(0, 0x13)},
      {"Space", SDL_SCANCODE_SPACE, KMOD_NONE, ks(' ', 0x39)},
      {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, ks(0x0D, 0x1C)},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, ks(0x0D, 0x1C)},
      {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, ks(0x1B, 0x01)},
      {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, ks(0x08, 0x0E)},
      {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, ks(0x09, 0x0F)},
      {"Shift-Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, ks(0, 0x0F)},
      {"1", SDL_SCANCODE_1, KMOD_NONE, ks('1', 0x02)},
      {"Shift-1", SDL_SCANCODE_1, KMOD_LSHIFT, ks('!', 0x02)},
      {"Shift-2", SDL_SCANCODE_2, KMOD_LSHIFT, ks('@', 0x03)},
      {"Alt-1", SDL_SCANCODE_1, KMOD_LALT, ks(0, 0x78)},
      {"Shift-/", SDL_SCANCODE_SLASH, KMOD_LSHIFT, ks('?', 0x35)},
      {"Shift-'", SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, ks('"', 0x28)},
      {";", SDL_SCANCODE_SEMICOLON, KMOD_NONE, ks(';', 0x27)},
      {"Shift-`", SDL_SCANCODE_GRAVE, KMOD_LSHIFT, ks('~', 0x29)},
      {"Ctrl-[", SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, ks(0x1B, 0x1A)},
      {"F1", SDL_SCANCODE_F1, KMOD_NONE, ks(0, 0x3B)},
      {"F10", SDL_SCANCODE_F10, KMOD_NONE, ks(0, 0x44)},
      {"Shift-F1", SDL_SCANCODE_F1, KMOD_LSHIFT, ks(0, 0x54)},
      {"Alt-F10", SDL_SCANCODE_F10, KMOD_LALT, ks(0, 0x71)},
      {"Up", SDL_SCANCODE_UP, KMOD_NONE, ks(0, 0x48)},
      {"Up with Num Lock", SDL_SCANCODE_UP, KMOD_NUM, ks(0, 0x48)},
      {"Ctrl-Left", SDL_SCANCODE_LEFT, KMOD_LCTRL, ks(0, 0x73)},
      {"Home", SDL_SCANCODE_HOME, KMOD_NONE, ks(0, 0x47)},
      {"Delete", SDL_SCANCODE_DELETE, KMOD_NONE, ks(0, 0x53)},
      {"Insert", SDL_SCANCODE_INSERT, KMOD_NONE, ks(0, 0x52)},
      {"Page Down", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, ks(0, 0x51)},
      {"keypad 8, Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM, ks('8', 0x48)},
      {"keypad 8", SDL_SCANCODE_KP_8, KMOD_NONE, ks(0, 0x48)},
      {"keypad 8, Shift", SDL_SCANCODE_KP_8, KMOD_LSHIFT, ks('8', 0x48)},
      {"keypad *", SDL_SCANCODE_KP_MULTIPLY, KMOD_NONE, ks('*', 0x37)},
      {"Shift-PrtSc", SDL_SCANCODE_KP_MULTIPLY, KMOD_LSHIFT, std::nullopt},
      {"Print Screen", SDL_SCANCODE_PRINTSCREEN, KMOD_LSHIFT, std::nullopt},
      {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {"Ctrl-1 has no code", SDL_SCANCODE_1, KMOD_LCTRL, std::nullopt},
      {"Ctrl-Alt-Del", SDL_SCANCODE_DELETE, KMOD_LCTRL | KMOD_LALT, std::nullopt},
      {"F11 (not on the PC)", SDL_SCANCODE_F11, KMOD_NONE, std::nullopt},
  };
  // The ASSERT ends the test at the first row whose presence differs, before `want` could be
  // dereferenced when it is empty. Rows after it are not checked.
  for (const KeyCase& c : cases) {
    const auto got = pc_keystroke(c.key, c.mod);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(got->ascii, c.want->ascii) << c.what;
      EXPECT_EQ(got->scan, c.want->scan) << c.what;
    }
  }
}

// A letter's Ctrl code is its place in the alphabet counting from 1. For S, i = 18 gives 19 =
// 0x13, matching the Ctrl-S row above. Ctrl and Alt keep the plain key's scan code.
TEST(KeyTranslation, EveryLetterUpperCasesToItsCtrlCode) {
  for (int i = 0; i < 26; ++i) {
    // The arithmetic relies on SDL's A to Z scancodes being consecutive.
    const auto key = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
    const auto plain = pc_keystroke(key, KMOD_NONE);
    const auto ctrl = pc_keystroke(key, KMOD_LCTRL);
    const auto alt = pc_keystroke(key, KMOD_LALT);
    // Stops here if any of the three is empty, so the dereferences below always have a value.
    ASSERT_TRUE(plain && ctrl && alt);
    EXPECT_EQ(plain->ascii, 'a' + i);
    EXPECT_EQ(ctrl->ascii, i + 1);
    EXPECT_EQ(alt->ascii, 0);
    EXPECT_EQ(ctrl->scan, plain->scan);
    EXPECT_EQ(alt->scan, plain->scan);
  }
}

}  // namespace
}  // namespace wordpal::sdl
