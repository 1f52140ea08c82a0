/*
 * Works as a state machine over timestamps the host passes in. The press and release calls record
 * when each switch went down, due() turns ripe holds and scanning steps into one action per call,
 * and next_due_us() tells the host when to ask again. A hold's Menu or HearAgain comes from due()
 * or, if due() was not asked in time, from the release. The hold-spent flags keep it from being
 * given twice.
 */
#include "switch_scan.h"

namespace wordpal::host_common {

SwitchScan::SwitchScan(std::optional<int64_t> step_us) : step_us_(step_us) {}

void SwitchScan::restart_step(int64_t now_us) {
  // Only a running count is restarted: outside a wait step_from_ stays empty, so a press starts no
  // scanning.
  if (step_from_) step_from_ = now_us;
}

void SwitchScan::press(int64_t now_us) {
  if (pressed_at_) return;
  pressed_at_ = now_us;
  hold_spent_ = false;
}

std::optional<SwitchAction> SwitchScan::release(int64_t now_us) {
  if (!pressed_at_) return std::nullopt;
  // A press whose Menu already came from due() counts as held even if let go early, so it never
  // also chooses.
  const bool held = hold_spent_ || now_us - *pressed_at_ >= kHoldUs;
  const bool menu_given = hold_spent_;
  pressed_at_.reset();
  hold_spent_ = false;
  restart_step(now_us);
  if (!held) return resting_ ? SwitchAction::HearAgain : SwitchAction::Choose;
  // Let go after the hold without due() having been asked in between: the
  // Menu is given now.
  if (menu_given) return std::nullopt;
  resting_ = false;
  return SwitchAction::Menu;
}

SwitchAction SwitchScan::second_switch(int64_t now_us) {
  restart_step(now_us);
  resting_ = false;
  return SwitchAction::Menu;
}

void SwitchScan::press_next(int64_t now_us) {
  if (next_pressed_at_) return;
  next_pressed_at_ = now_us;
  next_hold_spent_ = false;
}

std::optional<SwitchAction> SwitchScan::release_next(int64_t now_us) {
  if (!next_pressed_at_) return std::nullopt;
  const bool said_again = next_hold_spent_;
  const bool held = now_us - *next_pressed_at_ >= kHoldUs;
  next_pressed_at_.reset();
  next_hold_spent_ = false;
  if (said_again) return std::nullopt;
  // Held without due() in between: said again now, if it can be.
  if (held && hear_again_offered()) return SwitchAction::HearAgain;
  return SwitchAction::Next;
}

void SwitchScan::set_waiting(bool waiting, int64_t now_us) {
  if (!waiting) {
    step_from_.reset();
    resting_ = false;
  } else if (!step_from_) {
    step_from_ = now_us;
  }
}

void SwitchScan::new_prompt() {
  prompt_said_ = true;
  option_ = 0;
  resting_ = false;
}

void SwitchScan::set_voice(bool on) {
  voice_ = on;
  if (!on) resting_ = false;
}

std::optional<SwitchAction> SwitchScan::due(int64_t now_us) {
  if (pressed_at_ && !hold_spent_ && now_us - *pressed_at_ >= kHoldUs) {
    hold_spent_ = true;
    resting_ = false;
    restart_step(now_us);
    return SwitchAction::Menu;
  }
  if (next_pressed_at_ && !next_hold_spent_ && hear_again_offered() &&
      now_us - *next_pressed_at_ >= kHoldUs) {
    next_hold_spent_ = true;
    return SwitchAction::HearAgain;
  }
  // No step while the switch is down: the child is choosing.
  if (step_us_ && step_from_ && !pressed_at_ && now_us - *step_from_ >= *step_us_) {
    // Advances by exactly one step, not to now_us, so a late due() keeps the pace and repeated
    // calls catch up step by step.
    step_from_ = *step_from_ + *step_us_;
    // With four options the rest comes after option_ 3; the step after the rest gives Next and
    // wraps option_ to 0.
    if (!resting_ && hear_again_offered() && option_ == kOptionsARound - 1) {
      resting_ = true;
      return SwitchAction::RestOnHearAgain;
    }
    resting_ = false;
    option_ = (option_ + 1) % kOptionsARound;
    return SwitchAction::Next;
  }
  return std::nullopt;
}

std::optional<int64_t> SwitchScan::next_due_us() const {
  std::optional<int64_t> soonest;
  auto consider = [&soonest](int64_t at) {
    if (!soonest || at < *soonest) soonest = at;
  };
  if (next_pressed_at_ && !next_hold_spent_ && hear_again_offered()) {
    consider(*next_pressed_at_ + kHoldUs);
  }
  // While the choosing switch is down no step is due, so only the end of its hold counts.
  if (pressed_at_) {
    if (!hold_spent_) consider(*pressed_at_ + kHoldUs);
  } else if (step_us_ && step_from_) {
    consider(*step_from_ + *step_us_);
  }
  return soonest;
}

}  // namespace wordpal::host_common
