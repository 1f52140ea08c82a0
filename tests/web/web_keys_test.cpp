// The page's keys as the BIOS stores them: read by KeyboardEvent.code, so
// the layout and a Mac's Option key do not matter.
#include "web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace wordpal::web {
namespace {

struct Case {
  const char* code;
  unsigned modifiers;
  std::optional<pc::Keystroke> want;
};

TEST(WebKeys, KeysAsTheBiosStoresThem) {
  const Case cases[] = {
      {"Space", 0, pc::Keystroke{' ', 0x39}},
      {"Enter", 0, pc::Keystroke{0x0D, 0x1C}},
      {"NumpadEnter", 0, pc::Keystroke{0x0D, 0x1C}},
      {"Escape", 0, pc::Keystroke{0x1B, 0x01}},
      {"KeyS", kAlt, pc::Keystroke{0, 0x1F}},           // Alt-S, whatever the layout
      {"KeyR", kAlt | kShift, pc::Keystroke{0, 0x13}},  // Alt-R
      {"KeyS", kCtrl, pc::Keystroke{0x13, 0x1F}},  // Ctrl-S: 13h, as Alt-R reads at the last prompt
      {"KeyA", 0, pc::Keystroke{'a', 0x1E}},
      {"KeyA", kShift, pc::Keystroke{'A', 0x1E}},
      {"KeyA", kCapsLock, pc::Keystroke{'A', 0x1E}},
      {"KeyA", kCapsLock | kShift, pc::Keystroke{'a', 0x1E}},
      {"Digit1", kShift, pc::Keystroke{'!', 0x02}},
      {"F1", 0, pc::Keystroke{0, 0x3B}},
      {"F10", kAlt, pc::Keystroke{0, 0x71}},
      {"ArrowUp", 0, pc::Keystroke{0, 0x48}},
      {"Numpad7", kNumLock, pc::Keystroke{'7', 0x47}},
      {"Numpad7", 0, pc::Keystroke{0, 0x47}},
      {"Numpad5", 0, std::nullopt},
      {"KeyS", kCtrl | kAlt, std::nullopt},  // Ctrl-Alt stores nothing
      {"ShiftLeft", kShift, std::nullopt},   // a modifier alone
      {"AltRight", kAlt, std::nullopt},
      {"F11", 0, std::nullopt},  // not on the PC keyboard
      {"F1x", 0, std::nullopt},
      {"Key", 0, std::nullopt},
      {"", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web_keystroke(c.code, c.modifiers), c.want) << c.code << " modifiers " << c.modifiers;
  }
}

TEST(WebKeys, ThePageKeepsEveryCodeThatGivesAKeystrokeAndNoOther) {
  std::istringstream codes(web_key_codes());
  std::string code;
  while (codes >> code) {
    bool gives = false;
    for (unsigned m = 0; m < 32; ++m) gives = gives || web_keystroke(code, m).has_value();
    EXPECT_TRUE(gives) << code;
  }
  EXPECT_NE(web_key_codes().find("Space"), std::string::npos);
  EXPECT_NE(web_key_codes().find("KeyS"), std::string::npos);
  EXPECT_EQ(web_key_codes().find("IntlBackslash"), std::string::npos);
  EXPECT_EQ(web_key_codes().find("F11"), std::string::npos);
}

}  // namespace
}  // namespace wordpal::web
