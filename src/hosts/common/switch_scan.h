#pragma once
// Switch access, as a host offers it: the program sees only its own three
// keys (Space for Next, Enter for Choose, Esc for Menu), whatever the child
// presses. With two switches (Space and Enter), Enter chooses when let go;
// held for a second it is Menu instead. Space is Next when let go; held for a
// second it says the prompt again (when there is a voice to say it). Scanning,
// for a child with one switch: while the program waits for a key, the host
// moves on by itself (Next) every few seconds; the switch (any key, a tap, a
// click) chooses, held for a second it is Menu, and a second switch is Menu at
// once.
//
// Hear it again, for a child with one switch who cannot read: at a question
// whose prompt the steps leave as it is (activity 3's word, activity 4's
// sentence and question), once the scan has shown the fourth option the
// highlight rests for one step on "hear it again" before it goes round to
// the first. The switch there says the prompt again instead of choosing, and
// the rest lasts a step from that press, so the child may ask again. Where
// every step says something new (the menu, activities 1 and 2) the round
// never comes, and nothing rests there.
//
//   moment                     event                   what happens
//   scanning, on an option     step, not at round end  Next
//   scanning, on option 4      step (voice on)         rest on "hear it again"
//   scanning, on option 4      step (voice off)        Next
//   resting on "hear it again" step                    Next (round to option 1)
//   resting on "hear it again" switch let go           HearAgain (rest goes on)
//   resting on "hear it again" switch held a second    Menu
//   resting on "hear it again" second switch           Menu
//   resting on "hear it again" voice off, new prompt,  the rest ends (no key)
//                              program stops waiting
//   two switches               Space let go            Next
//   two switches               Space held a second     HearAgain (voice on),
//                                                      else Next when let go
//
// Pure: the host tells it what happened and when, and asks what is due; it
// reads no clock and waits for nothing.

#include <cstdint>
#include <optional>

namespace wordpal::host_common {

// What the switches call for: a key the host gives the program (Next, Choose,
// Menu) or something the host does itself, unseen by the program.
enum class SwitchAction {
  Next,             // Space
  Choose,           // Enter
  Menu,             // Esc
  HearAgain,        // the host says the prompt again
  RestOnHearAgain,  // the scan's highlight is on "hear it again": the host shows it
};

class SwitchScan {
 public:
  // A press held this long is Menu (Space with two switches: hear it again).
  static constexpr int64_t kHoldUs = 1'000'000;
  // The speeds a child's helper can choose, in whole seconds.
  static constexpr int kSlowestStepSeconds = 20;
  static constexpr int kFastestStepSeconds = 1;
  // A question's options: the scan rests on "hear it again" after the last.
  static constexpr int kOptionsARound = 4;

  // Without `step_us`: no scanning, only the holds of the two switches.
  explicit SwitchScan(std::optional<int64_t> step_us);

  bool scanning() const { return step_us_.has_value(); }

  // The choosing switch went down at `now_us` (a second press while it is
  // down, such as a key's auto-repeat, changes nothing).
  void press(int64_t now_us);
  // It came up: Choose when it was let go within the hold (HearAgain while
  // the scan rests there), else nothing (its Menu came at the hold's end,
  // from due()).
  std::optional<SwitchAction> release(int64_t now_us);
  // The second switch: Menu at once.
  SwitchAction second_switch(int64_t now_us);

  // Two switches: the Next switch (Space) went down, came up. Let go within
  // the hold it is Next; held, it was HearAgain (from due()) when the prompt
  // could be said again, and Next on release when it could not.
  void press_next(int64_t now_us);
  std::optional<SwitchAction> release_next(int64_t now_us);

  // The program started (true) or stopped (false) waiting for a key. The
  // scanning steps count only waiting time, from the start of each wait.
  void set_waiting(bool waiting, int64_t now_us);

  // The program said a new prompt: the scan's round starts again at its
  // first option.
  void new_prompt();
  // Whether the host can say the prompt again now (its voice is on and
  // heard): without it, nothing rests on "hear it again".
  void set_voice(bool on);
  // The highlight rests on "hear it again" now.
  bool at_hear_again() const { return resting_; }

  // The action that is due by `now_us`, if any: a hold that reached a second
  // (Menu, or HearAgain for Space), or a scanning step (Next, or the rest on
  // "hear it again"). One at a time; ask again until none.
  std::optional<SwitchAction> due(int64_t now_us);
  // When due() has something next, if nothing else happens first.
  std::optional<int64_t> next_due_us() const;

 private:
  bool hear_again_offered() const { return voice_ && prompt_said_; }
  // A child's action restarts the count to the next step.
  void restart_step(int64_t now_us);

  std::optional<int64_t> step_us_;
  std::optional<int64_t> pressed_at_;       // the choosing switch is down since
  bool hold_spent_ = false;                 // this press already gave its Menu
  std::optional<int64_t> next_pressed_at_;  // two switches: Space is down since
  bool next_hold_spent_ = false;            // this press already said it again
  std::optional<int64_t> step_from_;        // waiting, scanning counts from here
  int option_ = 0;                          // the option the scan is on, from 0
  bool resting_ = false;                    // on "hear it again"
  bool prompt_said_ = false;
  bool voice_ = false;
};

}  // namespace wordpal::host_common
