// Key values at the prompts, the Alt-S switch handled inside them, and the
// two direct looks at the keyboard buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/program.h"
#include "input/keyboard_input.h"
#include "kit/machine.h"

namespace wordpal::test {
namespace {

// One keystroke as the host types it (ASCII and scan code) and the value each of the two prompt
// readers should return for it.
struct Key {
  std::string name;
  uint8_t ascii, scan;
  int16_t from_get_key, from_get_answer_key;
};

// Letters come back upper-cased (a and A both give 0x41), while the characters just outside a to z
// pass unchanged; an ASCII of 0 gives 0 from get_key, but Alt-R gives its scan code 0x13 from
// get_answer_key; Ctrl-S shares Alt-S's scan code yet is not the switch.
const Key kKeys[] = {
    {"Space", 0x20, 0x39, 0x20, 0x20},
    {"Enter", 0x0D, 0x1C, 0x0D, 0x0D},
    {"Esc", 0x1B, 0x01, 0x1B, 0x1B},
    {"a", 'a', 0x1E, 0x41, 0x41},
    {"A", 'A', 0x1E, 0x41, 0x41},
    {"z", 'z', 0x2C, 0x5A, 0x5A},
    {"` (just below a)", '`', 0x29, 0x60, 0x60},
    {"{ (just above z)", '{', 0x1A, 0x7B, 0x7B},
    {"high code", 0xE1, 0x00, 0xE1, 0xE1},
    {"Ctrl-C", 0x03, 0x2E, 0x03, 0x03},
    {"Ctrl-S (same scan code as Alt-S)", 0x13, 0x1F, 0x13, 0x13},
    {"Alt-R", 0x00, 0x13, 0x00, 0x13},
    {"F1", 0x00, 0x3B, 0x00, 0x00},
    {"Up", 0x00, 0x48, 0x00, 0x00},
};

TEST(GetKey, KeyValues) {
  for (const Key& k : kKeys) {
    Machine m;
    // Typed twice on a new machine: the first copy is read by get_key, the second by
    // get_answer_key.
    m.host.type(k.ascii, k.scan);
    m.host.type(k.ascii, k.scan);
    EXPECT_EQ(get_key(m.program), k.from_get_key) << k.name;
    EXPECT_EQ(get_answer_key(m.program), k.from_get_answer_key) << k.name;
    // An empty keyboard after both reads shows that an extended key's scan code was not left
    // waiting as a second character.
    EXPECT_FALSE(m.pc.keyboard().pending()) << k.name << ": the scan code was left behind";
    EXPECT_EQ(m.state.sound_on, 1) << k.name;
  }
}

TEST(GetKey, AltSSwitchesTheSoundAndKeepsWaiting) {
  for (auto read : {&get_key, &get_answer_key}) {
    Machine m;
    // The read takes Alt-S, turns sound_on from 1 to -1 and keeps waiting, returning the next key
    // upper-cased as 'X'.
    m.host.type(0, 0x1F);  // Alt-S
    m.host.type('x', 0x2D);
    EXPECT_EQ(read(m.program), 'X');
    EXPECT_EQ(m.state.sound_on, -1);

    m.host.type(0, 0x1F);
    m.host.type(0, 0x1F);
    m.host.type(0, 0x13);  // Alt-R
    // Two Alt-S in a row switch twice, back to -1, before Alt-R gives 0x13 from get_answer_key and
    // 0 from get_key.
    EXPECT_EQ(read(m.program), read == &get_answer_key ? 0x13 : 0);
    EXPECT_EQ(m.state.sound_on, -1);  // two in a row leave it as it was

    m.host.type(0, 0x1F);
    m.host.type(0x1B, 0x01);
    EXPECT_EQ(read(m.program), 0x1B);
    EXPECT_EQ(m.state.sound_on, 1);
  }
}

TEST(GetKey, AltSAloneLeavesThePromptWaiting) {
  Machine m;
  m.host.type(0, 0x1F);
  // The switch takes effect before the read runs out of keys.
  EXPECT_THROW(get_key(m.program), HostEnded);  // the fake host has no more keys
  EXPECT_EQ(m.state.sound_on, -1);
}

TEST(GetChar, ExtendedKeysComeAsZeroThenTheScanCode) {
  Machine m;
  m.host.type(0, 0x3B);
  m.host.type('q', 0x10);
  // Below the prompts, an extended key comes as two calls: 0 first, then its scan code 0x3B.
  EXPECT_EQ(get_char(m.program), 0);
  EXPECT_EQ(get_char(m.program), 0x3B);
  EXPECT_EQ(get_char(m.program), 'q');  // no upper-casing down here
}

TEST(KeyPending, SeesTypedKeysAndFlushThrowsThemAway) {
  Machine m;
  EXPECT_EQ(key_pending(m.program), 0);
  m.pc.keyboard().push({'a', 0x1E});
  m.pc.keyboard().push({0, 0x1F});
  // key_pending reports 1 however many keys wait.
  EXPECT_EQ(key_pending(m.program), 1);
  EXPECT_EQ(key_pending(m.program), 1);  // looking takes nothing out
  flush_keyboard(m.program);
  EXPECT_EQ(key_pending(m.program), 0);
  EXPECT_EQ(m.state.sound_on, 1);  // a thrown-away Alt-S switches nothing

  // After the flush a newly typed key is seen again and taken by get_key.
  m.pc.keyboard().push({' ', 0x39});
  EXPECT_EQ(key_pending(m.program), 1);
  EXPECT_EQ(get_key(m.program), ' ');
  EXPECT_EQ(key_pending(m.program), 0);
}

}  // namespace
}  // namespace wordpal::test
