// The BIOS key ring: bounded at 15, first in first out, flushed at once.
#include <gtest/gtest.h>

#include "keyboard.h"

namespace wordpal::pc {
namespace {

// The sixteenth push returns false and leaves the ring as it was. The pops show the fifteen kept
// keys in order, so a full ring drops the new key rather than the oldest.
TEST(KeyRing, HoldsFifteenAndDropsWhatIsTypedIntoAFullRing) {
  Keyboard keyboard;
  for (int i = 0; i < Keyboard::kCapacity; ++i)
    EXPECT_TRUE(keyboard.push({static_cast<uint8_t>('a' + i), static_cast<uint8_t>(i)}));
  EXPECT_FALSE(keyboard.push({'!', 0x02}));
  EXPECT_EQ(keyboard.size(), 15);
  for (int i = 0; i < Keyboard::kCapacity; ++i) {
    const auto key = keyboard.pop();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ascii, 'a' + i);  // the dropped '!' never appears
  }
  EXPECT_FALSE(keyboard.pop());
  EXPECT_FALSE(keyboard.pending());
}

TEST(KeyRing, StaysInOrderAcrossTheWrapOfTheRing) {
  Keyboard keyboard;
  int next_in = 0, next_out = 0;
  for (int round = 0; round < 40; ++round) {
    // Each round adds four and takes three, so the ring grows by one a round.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(keyboard.push({0, static_cast<uint8_t>(next_in++)}));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(keyboard.pop()->scan, static_cast<uint8_t>(next_out++));
    // Past ten it is drained, keeping it under fifteen while forty rounds carry its positions
    // around the ring many times.
    if (keyboard.size() > 10) {
      while (keyboard.pending()) ASSERT_EQ(keyboard.pop()->scan, static_cast<uint8_t>(next_out++));
    }
  }
}

TEST(KeyRing, FlushThrowsAwayEverythingWaitingAndKeepsWorking) {
  Keyboard keyboard;
  keyboard.push({'x', 0x2D});
  keyboard.push({0, 0x3B});
  // After flush the ring must still take and give keys normally.
  keyboard.flush();
  EXPECT_FALSE(keyboard.pending());
  EXPECT_EQ(keyboard.size(), 0);
  EXPECT_FALSE(keyboard.pop());
  keyboard.push({'y', 0x15});
  EXPECT_TRUE(keyboard.pending());
  EXPECT_EQ(keyboard.pop(), (Keystroke{'y', 0x15}));
}

}  // namespace
}  // namespace wordpal::pc
