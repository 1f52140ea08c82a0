#pragma once
// A small Host for tests that drive pc::Pc directly. Header-only; include it
// as "kit/fake_host.h". Its API is kept stable for every test folder:
//
//   wordpal::test::FakeHost host;            // clock at 0 us, nothing typed
//   host.type('a', 0x1E);                    // queue keystrokes (ascii, scan)
//   host.type_text("hello\r");               // queue printable text and CR
//   wordpal::pc::Pc pc(host, {});
//
//   host.now_us      virtual time of day in microseconds; moves only by
//                    spend(), poll_input() and tone() (10 ms per unit)
//   host.typed       keystrokes waiting to be typed; every wait_for_key() and
//                    poll_input() types as many as the key ring takes
//   host.tones       every tone played: frequency, divisor, units, start time;
//                    total_tone_units() adds up their units
//   host.events      every trace event, in order; count<trace::Tone>() counts
//                    one kind
//   host.waits, host.polls   how often the program waited / polled
//
// wait_for_key() with nothing left to type throws wordpal::HostEnded, so a
// test that runs out of keys ends instead of hanging.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "host.h"
#include "keyboard.h"
#include "video.h"

namespace wordpal::test {

class FakeHost : public Host {
 public:
  struct Tone {
    uint16_t frequency;
    uint16_t divisor;
    uint16_t units;
    int64_t at_us;  // virtual time as the note started
  };

  int64_t now_us = 0;
  std::deque<pc::Keystroke> typed;
  std::vector<Tone> tones;
  std::vector<TraceEvent> events;
  int waits = 0;
  int polls = 0;
  const pc::Video* video = nullptr;
  pc::Keyboard* keyboard = nullptr;

  void type(uint8_t ascii, uint8_t scan = 0) { typed.push_back({ascii, scan}); }
  void type_text(std::string_view text) {
    for (char c : text) type(static_cast<uint8_t>(c));
  }

  template <typename Kind>
  std::size_t count() const {
    std::size_t n = 0;
    for (const TraceEvent& e : events) n += std::holds_alternative<Kind>(e);
    return n;
  }
  // The i-th event, which must be of this kind.
  template <typename Kind>
  const Kind& event(std::size_t i) const {
    return std::get<Kind>(events.at(i));
  }

  int64_t total_tone_units() const {
    int64_t n = 0;
    for (const Tone& t : tones) n += t.units;
    return n;
  }

  // --- Host ---
  void attach(const pc::Video& v, pc::Keyboard& k) override {
    video = &v;
    keyboard = &k;
  }
  int64_t time_of_day_us() override { return now_us; }
  void spend(int64_t us) override { now_us += us; }
  void poll_input(int64_t us) override {
    ++polls;
    now_us += us;
    deliver();
  }
  void wait_for_key() override {
    ++waits;
    deliver();
    if (keyboard == nullptr || !keyboard->pending()) throw HostEnded{HostEndReason::UserQuit};
  }
  void tone(uint16_t frequency, uint16_t divisor, uint16_t units) override {
    tones.push_back({frequency, divisor, units, now_us});
    now_us += int64_t{units} * 10'000;
  }
  void trace(const TraceEvent& event) override { events.push_back(event); }

 private:
  void deliver() {
    while (keyboard != nullptr && !typed.empty() && keyboard->size() < pc::Keyboard::kCapacity) {
      keyboard->push(typed.front());
      typed.pop_front();
    }
  }
};

}  // namespace wordpal::test
