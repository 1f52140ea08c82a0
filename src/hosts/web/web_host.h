#pragma once
// The browser host: the screen drawn on the page's canvas, the speaker
// through Web Audio, keys from the keyboard and the page's buttons. It runs on
// the real time of day, or, given a start time, on the headless host's
// virtual clock, where a key the page queued reaches the program only at a
// moment the headless host would type a script's key: so the same keys give
// the same screens and notes. Switch access and scanning (switch_scan.h)
// turn a switch's moves into the program's own keys. Where each note goes on
// the clock the page reports, and when each frame is painted, are decided
// here (page_notes.h): the page only plays and paints.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "keyboard.h"
#include "page_notes.h"
#include "poll_pacing.h"
#include "spoken_prompt.h"
#include "switch_scan.h"
#include "utterance_order.h"
#include "virtual_clock.h"

namespace wordpal::pc {
class Video;
class Keyboard;
}  // namespace wordpal::pc

namespace wordpal::web {

class WebHost final : public Host {
 public:
  // Without `virtual_start_us`: the real time of day. With `scan_step_us`:
  // scanning, a Next every so long while the program waits for a key.
  WebHost(std::optional<int64_t> virtual_start_us, std::optional<int64_t> scan_step_us);

  void attach(const pc::Video& video, pc::Keyboard& keyboard) override;
  int64_t time_of_day_us() override;
  void spend(int64_t us) override;
  void poll_input(int64_t us) override;
  void wait_for_key() override;
  void tone(uint16_t frequency, uint16_t divisor, uint16_t units) override;
  void say(std::string_view name, std::string_view text, Saying part) override;
  void say_prompt_again() override;
  void announce(std::string_view text) override;
  void sound_switched(bool on) override;
  void trace(const TraceEvent& event) override;

  // Draws the screen on the page when it changed since it was last drawn.
  void show();

 private:
  // Reads what the page queued, then hands keys to the ring. Real time:
  // every key now. Virtual time, at a moment (the ring empty): at most one
  // key, as a script types one key step per moment.
  void take_keys();
  // The page's queue through the switches into `given_`, each move at the
  // time the page saw it, with what fell due between them.
  void read_page();
  void give_due(int64_t now_us);
  void give(host_common::SwitchAction action);
  // Tells the page when the rest on "hear it again" began or ended.
  void show_rest();
  bool rest_shown_ = false;
  // To the page: said now, or after the one before when the program read no
  // key since (utterance_order.h).
  void say_clip(std::string_view name, std::string_view text);
  bool key_waiting() const;
  double page_clock_ms() const;
  int64_t page_clock_us() const;

  std::optional<host_common::VirtualClock> virtual_clock_;
  host_common::SwitchScan switches_;
  // Keys for the ring, oldest first, with the page's name of each.
  struct Given {
    std::string code;
    pc::Keystroke stroke;
  };
  std::deque<Given> given_;
  void hand_over(const Given& key);
  host_common::UtteranceOrder utterance_order_;  // follows or replaces
  host_common::SpokenPrompt prompt_;             // said again at the page's ear
  PageNotes notes_;                              // where the page plays each note
  int64_t spent_us_ = 0;
  host_common::PollPacing polls_;
  const pc::Video* video_ = nullptr;
  pc::Keyboard* keyboard_ = nullptr;

  uint64_t shown_generation_ = 0;  // of the screen last drawn
  std::vector<uint8_t> rgba_;
};

}  // namespace wordpal::web
