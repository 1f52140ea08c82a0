#pragma once
// Switch access, as a host offers it: the program sees only its own three
// keys (Space for Next, Enter for Choose, Esc for Menu), whatever the child
// presses. With two switches (Space and Enter), Space passes as it is and
// Enter chooses when let go; held for a second it is Menu instead. Scanning,
// for a child with one switch: while the program waits for a key, the host
// moves on by itself (Next) every few seconds; the switch (any key, a tap, a
// click) chooses, held for a second it is Menu, and a second switch is Menu at
// once.
//
// Pure: the host tells it what happened and when, and asks what is due; it
// reads no clock and waits for nothing.

#include <cstdint>
#include <optional>

namespace wordpal::host_common {

// What a switch stands for: the key the host then gives the program.
enum class SwitchAction {
  Next,    // Space
  Choose,  // Enter
  Menu,    // Esc
};

class SwitchScan {
 public:
  // A press held this long is Menu.
  static constexpr int64_t kHoldUs = 1'000'000;
  // The speeds a child's helper can choose, in whole seconds.
  static constexpr int kSlowestStepSeconds = 20;
  static constexpr int kFastestStepSeconds = 1;

  // Without `step_us`: no scanning, only the hold of the choosing switch.
  explicit SwitchScan(std::optional<int64_t> step_us);

  bool scanning() const { return step_us_.has_value(); }

  // The choosing switch went down at `now_us` (a second press while it is
  // down, such as a key's auto-repeat, changes nothing).
  void press(int64_t now_us);
  // It came up: Choose when it was let go within the hold, else nothing
  // (its Menu came at the hold's end, from due()).
  std::optional<SwitchAction> release(int64_t now_us);
  // The second switch: Menu at once.
  SwitchAction second_switch(int64_t now_us);

  // The program started (true) or stopped (false) waiting for a key. The
  // scanning steps count only waiting time, from the start of each wait.
  void set_waiting(bool waiting, int64_t now_us);

  // The action that is due by `now_us`, if any: a hold that reached a second
  // (Menu), or a scanning step (Next). One at a time; ask again until none.
  std::optional<SwitchAction> due(int64_t now_us);
  // When due() has something next, if nothing else happens first.
  std::optional<int64_t> next_due_us() const;

 private:
  std::optional<int64_t> step_us_;
  std::optional<int64_t> pressed_at_;  // the choosing switch is down since
  bool hold_spent_ = false;            // this press already gave its Menu
  std::optional<int64_t> step_from_;   // waiting, scanning counts from here
};

}  // namespace wordpal::host_common
