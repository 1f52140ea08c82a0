#include "web_host.h"

#include <algorithm>
#include <array>
#include <string>
#include <variant>

#include "keyboard.h"
#include "page_bridge.h"
#include "rgb.h"
#include "video.h"
#include "web_keys.h"

namespace wordpal::web {
namespace {

// Keyboard polls cost the program's time; it is slept off in slices of this
// much, each ended at once by a key, with the screen shown before each.
constexpr int64_t kPollSliceUs = 50'000;

}  // namespace

// What the page sends for a switch's own moves (page.js decides which keys,
// taps and clicks are switches).
constexpr std::string_view kSwitchDown = "switch-down";
constexpr std::string_view kSwitchUp = "switch-up";
constexpr std::string_view kSecondSwitch = "switch-second";
// The page's ear: the child asks to hear the prompt again. The host says it;
// the program never sees a key.
constexpr std::string_view kHearAgain = "hear-again";

WebHost::WebHost(std::optional<int64_t> virtual_start_us, std::optional<int64_t> scan_step_us)
    : switches_(scan_step_us), polls_(kPollSliceUs) {
  if (virtual_start_us) virtual_clock_.emplace(*virtual_start_us);
}

void WebHost::attach(const pc::Video& video, pc::Keyboard& keyboard) {
  video_ = &video;
  keyboard_ = &keyboard;
}

int64_t WebHost::time_of_day_us() {
  if (virtual_clock_) return virtual_clock_->now_us();
  return static_cast<int64_t>(wp_wall_clock_us()) + spent_us_;
}

void WebHost::spend(int64_t us) {
  if (virtual_clock_) {
    virtual_clock_->spend(us);
  } else {
    spent_us_ += us;
  }
}

// The page's steady clock (the wall clock read once, carried on by it).
double WebHost::page_clock_ms() const { return wp_wall_clock_us() / 1000.0; }
int64_t WebHost::page_clock_us() const { return static_cast<int64_t>(wp_wall_clock_us()); }

bool WebHost::key_waiting() const { return keyboard_ != nullptr && keyboard_->pending(); }

void WebHost::give(host_common::SwitchAction action) {
  using host_common::SwitchAction;
  show_rest();
  if (action == SwitchAction::HearAgain) {
    utterance_order_.hear_again();  // it replaces whatever is said now
    say_prompt_again();
    return;
  }
  if (action == SwitchAction::RestOnHearAgain) return;
  std::string_view code = "Space";
  if (action == SwitchAction::Choose) code = "Enter";
  if (action == SwitchAction::Menu) code = "Escape";
  if (const auto stroke = web_keystroke(code, 0)) given_.push_back({std::string(code), *stroke});
}

void WebHost::show_rest() {
  if (switches_.at_hear_again() == rest_shown_) return;
  rest_shown_ = switches_.at_hear_again();
  wp_hear_again_rest(rest_shown_ ? 1 : 0);
}

void WebHost::give_due(int64_t now_us) {
  for (;;) {
    const auto when = switches_.next_due_us();
    if (!when || *when > now_us) return;
    const auto action = switches_.due(*when);
    if (!action) return;
    give(*action);
  }
}

void WebHost::read_page() {
  // The page's Voice and Sound buttons change whether it can be heard.
  switches_.set_voice(wp_voice_heard() != 0);
  show_rest();
  std::array<char, 32> code{};
  double at_us = 0;
  for (;;) {
    const int modifiers = wp_next_key(code.data(), static_cast<int>(code.size()), &at_us);
    if (modifiers < 0) break;
    const auto at = static_cast<int64_t>(at_us);
    give_due(at);
    const std::string_view name = code.data();
    if (name == kSwitchDown) {
      switches_.press(at);
    } else if (name == kSwitchUp) {
      if (const auto action = switches_.release(at)) give(*action);
    } else if (name == kSecondSwitch) {
      give(switches_.second_switch(at));
    } else if (name == kHearAgain) {
      utterance_order_.hear_again();  // it replaces whatever is said now
      say_prompt_again();
    } else if (const auto stroke = web_keystroke(name, static_cast<unsigned>(modifiers))) {
      given_.push_back({std::string(name), *stroke});
    }
  }
  give_due(page_clock_us());
}

void WebHost::take_keys() {
  if (keyboard_ == nullptr) return;
  read_page();
  if (virtual_clock_) {
    if (keyboard_->pending() || given_.empty()) return;  // no moment while the ring holds a key
    show();
    wp_moment();
    hand_over(given_.front());
    given_.pop_front();
    return;
  }
  for (const Given& key : given_) hand_over(key);
  given_.clear();
}

void WebHost::hand_over(const Given& key) {
  wp_key_given(key.code.c_str());
  keyboard_->push(key.stroke);  // a full ring drops it, as the BIOS does
}

void WebHost::poll_input(int64_t us) {
  if (virtual_clock_) virtual_clock_->poll(us);
  take_keys();
  // Polls come in tight loops: the page is visited once a slice, not at
  // every poll, which would cost more than the wait itself. A key, or a
  // hidden tab's long pause, leaves no debt behind.
  if (!polls_.charge(us)) return;
  show();
  polls_.sleep_off(
      kPollSliceUs,
      [this](int64_t owed_us) {
        const double before = page_clock_ms();
        wp_sleep(static_cast<int>(owed_us / 1000));
        notes_.pause();
        const auto slept_us = static_cast<int64_t>((page_clock_ms() - before) * 1000.0);
        take_keys();
        return slept_us;
      },
      [this] { return key_waiting(); });
}

void WebHost::wait_for_key() {
  switches_.set_waiting(true, page_clock_us());
  take_keys();
  while (!key_waiting()) {
    show();
    wp_waiting(1);
    // Scanning, or a switch held down, is due at a time: the wait ends then
    // (or at a key before).
    if (const auto due = switches_.next_due_us()) {
      wp_sleep(static_cast<int>(std::max<int64_t>(1, (*due - page_clock_us()) / 1000 + 1)));
    } else {
      wp_wait_key();
    }
    notes_.pause();
    wp_waiting(0);
    take_keys();
  }
  switches_.set_waiting(false, page_clock_us());
  show_rest();
  show();
}

void WebHost::tone(uint16_t frequency, uint16_t divisor, uint16_t units) {
  if (virtual_clock_) {
    virtual_clock_->tone(units);
  } else {
    take_keys();
  }
  show();  // the frame that goes with this note appears as it starts
  double now_us = 0;
  const int clock = wp_sound_clock(&now_us);
  if ((clock & kPageWasHidden) != 0) notes_.pause();
  const bool audio = (clock & kSoundCardClock) != 0;
  const PageNotes::Note note = notes_.place(units, static_cast<int64_t>(now_us), audio);
  wp_play_tone(frequency, divisor, units, static_cast<double>(note.start_us),
               static_cast<double>(note.end_us), static_cast<double>(note.release_us),
               audio ? 1 : 0);
}

void WebHost::say(std::string_view name, std::string_view text, Saying part) {
  prompt_.said(name, text, part);
  if (part == Saying::Prompt) {
    switches_.new_prompt();
    show_rest();
  }
  say_clip(name, text);
}

void WebHost::say_prompt_again() {
  for (const wordpal::Utterance& u : prompt_.parts()) say_clip(u.name, u.text);
}

void WebHost::say_clip(std::string_view name, std::string_view text) {
  wp_say(std::string(name).c_str(), std::string(text).c_str(),
         utterance_order_.next_follows() ? 1 : 0);
}

void WebHost::trace(const TraceEvent& event) {
  if (std::holds_alternative<trace::KeyRead>(event)) utterance_order_.key_read();
}

void WebHost::announce(std::string_view text) { wp_announce(std::string(text).c_str()); }

void WebHost::sound_switched(bool on) { wp_sound_switched(on ? 1 : 0); }

void WebHost::show() {
  if (video_ == nullptr || !video_->take_change(shown_generation_)) return;
  const pc::Screen screen = pc::render_screen(*video_);
  rgba_.resize(screen.pixels.size() * 4);
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
    const uint32_t rgb = screen.pixels[i];
    rgba_[i * 4 + 0] = static_cast<uint8_t>(rgb >> 16);
    rgba_[i * 4 + 1] = static_cast<uint8_t>(rgb >> 8);
    rgba_[i * 4 + 2] = static_cast<uint8_t>(rgb);
    rgba_[i * 4 + 3] = 0xFF;
  }
  wp_present(rgba_.data(), screen.width, screen.height, static_cast<double>(notes_.frame_due_us()));
}

}  // namespace wordpal::web
