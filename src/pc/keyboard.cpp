/*
 * A fixed ring of keystrokes: push writes after the last waiting one, pop takes from head_.
 */
#include "keyboard.h"

namespace wordpal::pc {

bool Keyboard::push(Keystroke key) {
  if (count_ == kCapacity) return false;  // the BIOS beeps and drops it
  ring_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

std::optional<Keystroke> Keyboard::pop() {
  if (count_ == 0) return std::nullopt;
  Keystroke key = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

void Keyboard::flush() {
  // Moving head_ past every waiting entry empties the ring without clearing its slots.
  head_ = (head_ + count_) % kCapacity;
  count_ = 0;
}

}  // namespace wordpal::pc
