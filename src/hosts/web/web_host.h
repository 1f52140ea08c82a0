#pragma once
// The browser host: the screen drawn on the page's canvas, the speaker
// through Web Audio, keys from the keyboard and the page's buttons. It runs on
// the real time of day, or, given a start time, on the headless host's
// virtual clock, where a key the page queued reaches the program only at a
// moment the headless host would type a script's key: so the same keys give
// the same screens and notes.

#include <cstdint>
#include <optional>
#include <vector>

#include "host.h"
#include "poll_pacing.h"
#include "virtual_clock.h"

namespace wordpal::pc {
class Video;
class Keyboard;
}  // namespace wordpal::pc

namespace wordpal::web {

class WebHost final : public Host {
 public:
  // Without `virtual_start_us`: the real time of day.
  explicit WebHost(std::optional<int64_t> virtual_start_us);

  void attach(const pc::Video& video, pc::Keyboard& keyboard) override;
  int64_t time_of_day_us() override;
  void spend(int64_t us) override;
  void poll_input(int64_t us) override;
  void wait_for_key() override;
  void tone(uint16_t frequency, uint16_t divisor, uint16_t units) override;

  // Draws the screen on the page when it changed since it was last drawn.
  void show();

 private:
  // Real time: every key the page queued goes into the key ring now.
  // Virtual time, at a moment (the ring empty): at most one key, as a script
  // types one key step per moment.
  void take_keys();
  bool key_waiting() const;
  double page_clock_ms() const;

  std::optional<host_common::VirtualClock> virtual_clock_;
  int64_t spent_us_ = 0;
  host_common::PollPacing polls_;
  const pc::Video* video_ = nullptr;
  pc::Keyboard* keyboard_ = nullptr;

  uint64_t shown_generation_ = 0;  // of the screen last drawn
  std::vector<uint8_t> rgba_;
};

}  // namespace wordpal::web
