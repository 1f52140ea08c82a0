#include "web_host.h"

#include <array>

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

WebHost::WebHost(std::optional<int64_t> virtual_start_us) : polls_(kPollSliceUs) {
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

bool WebHost::key_waiting() const { return keyboard_ != nullptr && keyboard_->pending(); }

void WebHost::take_keys() {
  if (keyboard_ == nullptr) return;
  if (virtual_clock_ && keyboard_->pending()) return;  // no moment while the ring holds a key
  std::array<char, 32> code{};
  for (;;) {
    const int modifiers = wp_next_key(code.data(), static_cast<int>(code.size()));
    if (modifiers < 0) return;
    const auto stroke = web_keystroke(code.data(), static_cast<unsigned>(modifiers));
    if (!stroke) continue;
    if (virtual_clock_) {
      show();
      wp_moment();
      keyboard_->push(*stroke);
      return;
    }
    keyboard_->push(*stroke);  // a full ring drops it, as the BIOS does
  }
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
        const auto slept_us = static_cast<int64_t>((page_clock_ms() - before) * 1000.0);
        take_keys();
        return slept_us;
      },
      [this] { return key_waiting(); });
}

void WebHost::wait_for_key() {
  take_keys();
  while (!key_waiting()) {
    show();
    wp_waiting(1);
    wp_wait_key();
    wp_waiting(0);
    take_keys();
  }
  show();
}

void WebHost::tone(uint16_t frequency, uint16_t divisor, uint16_t units) {
  if (virtual_clock_) {
    virtual_clock_->tone(units);
  } else {
    take_keys();
  }
  show();  // the frame that goes with this note appears as it starts
  wp_tone(frequency, divisor, units);
}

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
  wp_present(rgba_.data(), screen.width, screen.height);
}

}  // namespace wordpal::web
