#include "headless_host.h"

#include <algorithm>
#include <cstdio>

#include "dos_time.h"
#include "keyboard.h"

namespace wordpal {

HeadlessShot capture_shot(const pc::Video& video, std::string name) {
  HeadlessShot shot;
  shot.name = std::move(name);
  const auto memory = video.memory();
  std::copy(memory.begin(), memory.end(), shot.memory.begin());
  pc::render_screen(video, shot.screen);
  shot.mode = video.mode();
  shot.background = video.background();
  shot.palette = video.palette();
  return shot;
}

namespace {

// A file name as asked, kept on one field of its line.
std::string name_field(const std::string& name) {
  if (name.empty()) return "\"\"";
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7F && c != '\\') {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::string trace_line(const TraceEvent& e) {
  char buf[96];
  switch (e.kind) {
    case TraceEvent::Kind::VideoMode:
      std::snprintf(buf, sizeof buf, "mode %d", e.a);
      return buf;
    case TraceEvent::Kind::Colours:
      std::snprintf(buf, sizeof buf, "colours %d %d", e.a, e.b);
      return buf;
    case TraceEvent::Kind::Tone:
      std::snprintf(buf, sizeof buf, "tone %d %d %d crc=%08x", e.a, e.b, e.c,
                    static_cast<unsigned>(e.crc));
      return buf;
    case TraceEvent::Kind::KeyRead:
      std::snprintf(buf, sizeof buf, "key %02x %02x", static_cast<unsigned>(e.a & 0xFF),
                    static_cast<unsigned>(e.b & 0xFF));
      return buf;
    case TraceEvent::Kind::FileOpen: {
      const char drive = e.drive >= 'A' && e.drive <= 'Z' ? e.drive : '?';
      return "open " + name_field(e.text) + " " + drive + (e.found ? " found" : " missing");
    }
    case TraceEvent::Kind::PrintScreen:
      return e.found ? "prtsc bios" : "prtsc off";
  }
  return "unknown";
}

std::string clock_text(int64_t us) {
  int64_t t = us % pc::kMicrosPerDay;
  if (t < 0) t += pc::kMicrosPerDay;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%06d", static_cast<int>(t / 3'600'000'000),
                static_cast<int>(t / 60'000'000 % 60), static_cast<int>(t / 1'000'000 % 60),
                static_cast<int>(t % 1'000'000));
  return buf;
}

HeadlessHost::HeadlessHost(Script script, int64_t start_clock_us)
    : script_(std::move(script)), clock_us_(start_clock_us) {}

void HeadlessHost::attach(const pc::Video& video, pc::Keyboard& keyboard) {
  video_ = &video;
  keyboard_ = &keyboard;
}

int HeadlessHost::next_step_line() const {
  return next_step_ < script_.size() ? script_[next_step_].line : 0;
}

void HeadlessHost::run_moment() {
  while (next_step_ < script_.size() && !keyboard_->pending() && !in_pause()) {
    const ScriptStep& step = script_[next_step_++];
    switch (step.kind) {
      case ScriptStep::Kind::Shot:
      case ScriptStep::Kind::Dump:
        shots_.push_back(capture_shot(*video_, step.name));
        break;
      case ScriptStep::Kind::Key:
      case ScriptStep::Kind::Typeahead:
        for (const pc::Keystroke& key : step.keys) keyboard_->push(key);  // a full ring drops it
        break;
      case ScriptStep::Kind::Pause:
        pause_end_us_ = clock_us_ + step.pause_ms * 1000;
        break;
    }
  }
}

void HeadlessHost::poll_input(int64_t us) {
  clock_us_ += us;
  if (keyboard_->pending()) return;
  if (in_pause()) {
    if (clock_us_ < pause_end_us_) return;
    pause_end_us_ = -1;
  }
  run_moment();
}

void HeadlessHost::wait_for_key() {
  while (!keyboard_->pending()) {
    if (in_pause()) {
      clock_us_ = std::max(clock_us_, pause_end_us_);
      pause_end_us_ = -1;
    }
    if (next_step_ >= script_.size()) throw HostEnded{HostEndReason::ScriptRanOut};
    run_moment();
  }
}

void HeadlessHost::tone(uint16_t frequency, uint16_t /*divisor*/, uint16_t units) {
  tones_.emplace_back(frequency, units);
  clock_us_ += int64_t{units} * kToneUnitUs;
}

void HeadlessHost::trace(const TraceEvent& event) {
  trace_lines_.push_back(trace_line(event));
  trace_times_us_.push_back(clock_us_);
}

}  // namespace wordpal
