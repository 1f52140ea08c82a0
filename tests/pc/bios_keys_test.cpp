// The BIOS key table every host shares, read by key identity.
#include <gtest/gtest.h>

#include "bios_keys.h"

namespace wordpal::pc {
namespace {

struct KeyCase {
  KeyId key;
  KeyModifiers modifiers;
  int ascii, scan;  // -1: the BIOS stores nothing
};

class BiosKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(BiosKeys, GiveThePcKeystroke) {
  const KeyCase& c = GetParam();
  const auto stroke = bios_keystroke(c.key, c.modifiers);
  if (c.ascii < 0) {
    EXPECT_FALSE(stroke);
    return;
  }
  ASSERT_TRUE(stroke);
  EXPECT_EQ(stroke->ascii, c.ascii);
  EXPECT_EQ(stroke->scan, c.scan);
}

constexpr KeyModifiers kPlain{}, kShift{.shift = true}, kCtrl{.ctrl = true}, kAlt{.alt = true},
    kCaps{.caps_lock = true}, kNum{.num_lock = true}, kCtrlAlt{.ctrl = true, .alt = true};

INSTANTIATE_TEST_SUITE_P(
    Table, BiosKeys,
    testing::Values(
        KeyCase{KeyId::Space, kPlain, ' ', 0x39}, KeyCase{KeyId::Enter, kPlain, 0x0D, 0x1C},
        KeyCase{KeyId::KeypadEnter, kCtrl, 0x0A, 0x1C}, KeyCase{KeyId::Escape, kPlain, 0x1B, 0x01},
        KeyCase{KeyId::S, kAlt, 0x00, 0x1F},   // Alt-S: sound on and off
        KeyCase{KeyId::R, kAlt, 0x00, 0x13},   // Alt-R: the same question
        KeyCase{KeyId::S, kCtrl, 0x13, 0x1F},  // Ctrl-S reads as 13h too
        KeyCase{KeyId::A, kPlain, 'a', 0x1E}, KeyCase{KeyId::A, kCaps, 'A', 0x1E},
        KeyCase{KeyId::Digit3, kShift, '#', 0x04}, KeyCase{KeyId::F1, kPlain, 0, 0x3B},
        KeyCase{KeyId::F10, kAlt, 0, 0x71},
        KeyCase{KeyId::F11, kPlain, -1, 0},  // not on the PC keyboard
        KeyCase{KeyId::Keypad7, kNum, '7', 0x47}, KeyCase{KeyId::Keypad7, kPlain, 0, 0x47},
        KeyCase{KeyId::Keypad5, kPlain, -1, 0},
        KeyCase{KeyId::KeypadMultiply, kShift, -1, 0},  // Print Screen, kept off
        KeyCase{KeyId::A, kCtrlAlt, -1, 0}));

}  // namespace
}  // namespace wordpal::pc
