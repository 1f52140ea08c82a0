#pragma once
// The BIOS keyboard buffer: a ring of keystrokes, each a character code and a
// PC scan code. Holds at most 15, as the BIOS ring does; a keystroke typed into
// a full ring is dropped.

#include <array>
#include <cstdint>
#include <optional>

namespace wordpal::pc {

struct Keystroke {
  uint8_t ascii;  // 0 for an extended key (function keys, Alt combinations)
  uint8_t scan;   // PC scan code: Alt-S 1Fh, Alt-R 13h, F1 3Bh, Up 48h ...
  bool operator==(const Keystroke&) const = default;
};

class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  // Stores a typed keystroke; false when the ring was full and it was dropped.
  bool push(Keystroke key);
  // Head differs from tail.
  bool pending() const { return count_ > 0; }
  int size() const { return count_; }
  // Takes the oldest keystroke, if any.
  std::optional<Keystroke> pop();
  // Head = tail: every waiting keystroke is thrown away.
  void flush();

 private:
  std::array<Keystroke, kCapacity> ring_{};
  int head_ = 0;
  int count_ = 0;
};

}  // namespace wordpal::pc
