#pragma once
// The host with no window and no sound device, for tests and scripted runs.
//
// Its clock is virtual and deterministic. It starts at a given time of day and
// moves only:
//   - by 10 ms per duration unit of every tone;
//   - by what the program spends (each clock reading: 1 ms, after the reading);
//   - by the cost of each keyboard poll (225 us);
//   - to the end of a script pause when the program waits for a key during it.
// A key wait itself takes no virtual time.
//
// The script moves on only at a "moment": when the program waits for a key,
// or polls the keyboard, and the key ring is empty. At a moment the host runs
// steps in order until one of them leaves something for the program to do:
// shot and dump save the screen and go on; a key step types its key and the
// moment ends; typeahead puts its keys in the ring (the moment ends when any
// went in); pause starts a pause and the moment ends. While a pause lasts,
// polls see an empty ring and tones and polls count toward it; it is over at
// the first poll at or after its end, or at once when the program waits for a
// key (the clock jumps to its end). When no steps are left, polls see an empty
// ring and a key wait throws HostEnded{ScriptRanOut}.
//
// With scanning (use_scanning), a key wait during a pause jumps the clock to
// each scanning step that falls due before the pause's end instead, and the
// step gives its Space (or rests on "hear it again", see switch_scan.h); the
// script's `switch` is the one switch, pressed and let go at once. Key steps
// still type their keys.
//
// Trace lines (one per TraceEvent, in order; numbers decimal unless said):
//   mode M                       video mode set
//   colours BACKGROUND PALETTE   colours set
//   tone FREQ DIVISOR UNITS crc=XXXXXXXX   a note (CRC-32 of video memory as
//                                it starts, 8 lower-case hex digits)
//   key CC SS                    a keystroke taken from the ring by a DOS
//                                read: character and scan code, 2 hex digits
//                                each (Alt-S is "key 00 1f"; the scan code
//                                handed out by the second read is no event)
//   open NAME D found|missing    a file open: name as asked (bytes outside
//                                '!'..'~' written \xHH), drive letter
//   prtsc bios|off               the Print Screen vector set
// These lines are stable: tests compare them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script.h"
#include "speech_log.h"
#include "spoken_prompt.h"
#include "switch_scan.h"
#include "virtual_clock.h"
#include "host.h"
#include "rgb.h"
#include "video.h"

namespace wordpal {

// The screen and the BIOS video state at one moment.
struct HeadlessShot {
  std::string name;
  std::array<uint8_t, pc::Video::kMemoryBytes> memory{};
  pc::Screen screen;  // one pixel per CGA pixel
  uint8_t mode = 0, background = 0, palette = 0;
};

// Takes a shot of `video` as it stands.
HeadlessShot capture_shot(const pc::Video& video, std::string name);

// One trace event as its line (see above). `screen_crc` is the CRC-32 of
// video memory, written on tone lines only.
std::string trace_line(const TraceEvent& event, uint32_t screen_crc = 0);

// "HH:MM:SS.uuuuuu" for a virtual time of day (days beyond the first wrap).
std::string clock_text(int64_t micros_since_midnight);

// Takes each shot and dump as it is taken (to write it out at once).
using ShotSink = std::function<void(const HeadlessShot&)>;
// Takes each trace line as it is made, with the virtual time of day it was
// made at, so that a run of any length holds none of them.
using TraceSink = std::function<void(int64_t at_us, const std::string& line)>;
// Takes each tone as it is played: frequency as asked, duration units.
using ToneSink = std::function<void(uint16_t frequency, uint16_t units)>;

class HeadlessHost : public Host {
 public:
  HeadlessHost(Script script, int64_t start_clock_us);

  void attach(const pc::Video& video, pc::Keyboard& keyboard) override;
  int64_t time_of_day_us() override { return clock_.now_us(); }
  void spend(int64_t us) override { clock_.spend(us); }
  void poll_input(int64_t us) override;
  void wait_for_key() override;
  void tone(uint16_t frequency, uint16_t divisor, uint16_t units) override;
  void trace(const TraceEvent& event) override;
  void say(std::string_view name, std::string_view text, Saying part) override;
  void say_prompt_again() override;
  void program_ended() override;
  void announce(std::string_view text) override { announced_.emplace_back(text); }
  void sound_switched(bool on) override;

  // Scanning from now on: a Next every `step_us` of a key wait (see above).
  void use_scanning(int64_t step_us);

  // From now on the host keeps a log of what it would say (speech_log.h),
  // timing each clip by `clip_length`. Without it, utterances are ignored.
  void enable_voice(ClipLength clip_length);
  // Settles the last utterance at the present time and gives the log's
  // lines; empty when the voice was never enabled.
  std::vector<std::string> finish_speech();

  // From now on shots go to `sink` and are not kept (shots() stays empty).
  void set_shot_sink(ShotSink sink) { shot_sink_ = std::move(sink); }
  // From now on trace lines go to `sink` and are not kept (trace_lines() and
  // trace_times_us() stay as they are).
  void set_trace_sink(TraceSink sink) { trace_sink_ = std::move(sink); }
  // From now on tones go to `sink` and are not kept (tones() stays as it is).
  void set_tone_sink(ToneSink sink) { tone_sink_ = std::move(sink); }

  int64_t clock_us() const { return clock_.now_us(); }
  const std::vector<std::pair<uint16_t, uint16_t>>& tones() const { return tones_; }
  const std::vector<std::string>& trace_lines() const { return trace_lines_; }
  const std::vector<int64_t>& trace_times_us() const { return trace_times_us_; }
  const std::vector<HeadlessShot>& shots() const { return shots_; }
  // What the program announced for a screen reader, in order (kept for
  // tests; no output file has it).
  const std::vector<std::string>& announced() const { return announced_; }
  std::vector<HeadlessShot> take_shots() { return std::move(shots_); }
  // Steps not yet reached.
  std::size_t steps_left() const { return script_.size() - next_step_; }
  // The line of the next step, or 0 when none is left.
  int next_step_line() const;
  bool in_pause() const { return pause_end_us_ >= 0; }

 private:
  // Runs steps while the ring is empty and no pause lasts.
  void run_moment();

  Script script_;
  std::size_t next_step_ = 0;
  host_common::VirtualClock clock_;
  int64_t pause_end_us_ = -1;  // -1: no pause
  const pc::Video* video_ = nullptr;
  pc::Keyboard* keyboard_ = nullptr;
  std::vector<std::pair<uint16_t, uint16_t>> tones_;
  std::vector<std::string> trace_lines_;
  std::vector<int64_t> trace_times_us_;
  std::vector<HeadlessShot> shots_;
  ShotSink shot_sink_;
  TraceSink trace_sink_;
  ToneSink tone_sink_;
  std::unique_ptr<SpeechLog> speech_;  // null: no voice
  std::vector<std::string> announced_;
  host_common::SpokenPrompt prompt_;  // to say again at an `again` step
  bool farewell_ = false;             // the program left by the door
  bool sound_on_ = true;              // the program's Alt-S
  host_common::SwitchScan switches_{std::nullopt};
  // What the switches call for: a key in the ring, or the host's own.
  void give(host_common::SwitchAction action);
  void tell_switches_about_voice();
  // The script's `again`: the prompt said again, replacing what plays.
  void hear_again();
};

}  // namespace wordpal
