#include "switch_scan.h"

namespace wordpal::host_common {

SwitchScan::SwitchScan(std::optional<int64_t> step_us) : step_us_(step_us) {}

void SwitchScan::press(int64_t now_us) {
  if (pressed_at_) return;
  pressed_at_ = now_us;
  hold_spent_ = false;
}

std::optional<SwitchAction> SwitchScan::release(int64_t now_us) {
  if (!pressed_at_) return std::nullopt;
  const bool held = hold_spent_ || now_us - *pressed_at_ >= kHoldUs;
  const bool menu_given = hold_spent_;
  pressed_at_.reset();
  hold_spent_ = false;
  // A child's action restarts the count to the next step.
  if (step_from_) step_from_ = now_us;
  if (!held) return SwitchAction::Choose;
  // Let go after the hold without due() having been asked in between: the
  // Menu is given now.
  return menu_given ? std::nullopt : std::optional(SwitchAction::Menu);
}

SwitchAction SwitchScan::second_switch(int64_t now_us) {
  if (step_from_) step_from_ = now_us;
  return SwitchAction::Menu;
}

void SwitchScan::set_waiting(bool waiting, int64_t now_us) {
  if (!waiting) {
    step_from_.reset();
  } else if (!step_from_) {
    step_from_ = now_us;
  }
}

std::optional<SwitchAction> SwitchScan::due(int64_t now_us) {
  if (pressed_at_ && !hold_spent_ && now_us - *pressed_at_ >= kHoldUs) {
    hold_spent_ = true;
    if (step_from_) step_from_ = now_us;
    return SwitchAction::Menu;
  }
  // No step while the switch is down: the child is choosing.
  if (step_us_ && step_from_ && !pressed_at_ && now_us - *step_from_ >= *step_us_) {
    step_from_ = *step_from_ + *step_us_;
    return SwitchAction::Next;
  }
  return std::nullopt;
}

std::optional<int64_t> SwitchScan::next_due_us() const {
  if (pressed_at_) {
    if (!hold_spent_) return *pressed_at_ + kHoldUs;
    return std::nullopt;
  }
  if (step_us_ && step_from_) return *step_from_ + *step_us_;
  return std::nullopt;
}

}  // namespace wordpal::host_common
