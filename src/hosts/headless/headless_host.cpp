/*
 * Runs the program from a script on a virtual clock instead of a person at a keyboard in real
 * time. The program's keyboard polls and key waits call poll_input and wait_for_key; these feed
 * script steps (keys, shots, pauses, switch presses, hear-again) through run_moment, which runs
 * steps only while no key is pending and no pause is running. Tones, trace lines and shots go to
 * their sinks when these are set, and are otherwise stored; trace lines and speech carry the
 * virtual time. attach must come first, since the input calls and run_moment use the keyboard and
 * video pointers as given.
 */
#include "headless_host.h"

#include <algorithm>
#include <cstdio>

#include "crc32.h"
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
  // An empty name is written as "" so its field is never missing from the line.
  if (name.empty()) return "\"\"";
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Printable ASCII other than space and backslash is kept; anything else becomes \xNN, so a
    // space is written as \x20 and a backslash as \x5c, and the field never contains a space.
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

std::string trace_line(const TraceEvent& event, uint32_t screen_crc) {
  // The numeric formats fit this buffer; file and print-screen lines are built as strings because
  // a name has no length bound.
  char buf[96];
  if (const auto* e = std::get_if<trace::VideoMode>(&event)) {
    std::snprintf(buf, sizeof buf, "mode %d", e->mode);
  } else if (const auto* e = std::get_if<trace::Colours>(&event)) {
    std::snprintf(buf, sizeof buf, "colours %d %d", e->background, e->palette);
  } else if (const auto* e = std::get_if<trace::Tone>(&event)) {
    std::snprintf(buf, sizeof buf, "tone %d %d %d crc=%08x", e->frequency, e->divisor, e->units,
                  static_cast<unsigned>(screen_crc));
  } else if (const auto* e = std::get_if<trace::KeyRead>(&event)) {
    std::snprintf(buf, sizeof buf, "key %02x %02x", e->ascii, e->scan);
  } else if (const auto* e = std::get_if<trace::FileOpen>(&event)) {
    // A drive outside A to Z is shown as '?'.
    const char drive = e->drive >= 'A' && e->drive <= 'Z' ? e->drive : '?';
    return "open " + name_field(e->name) + " " + drive + (e->found ? " found" : " missing");
  } else {
    return std::get<trace::PrintScreen>(event).bios ? "prtsc bios" : "prtsc off";
  }
  return buf;
}

std::string clock_text(int64_t us) {
  // Wraps into one day, a negative time counting back from midnight. Example: 3,723,000,001 us is
  // shown as 01:02:03.000001.
  int64_t t = us % pc::kMicrosPerDay;
  if (t < 0) t += pc::kMicrosPerDay;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%06d", static_cast<int>(t / 3'600'000'000),
                static_cast<int>(t / 60'000'000 % 60), static_cast<int>(t / 1'000'000 % 60),
                static_cast<int>(t % 1'000'000));
  return buf;
}

HeadlessHost::HeadlessHost(Script script, int64_t start_clock_us)
    : script_(std::move(script)), clock_(start_clock_us) {}

void HeadlessHost::attach(const pc::Video& video, pc::Keyboard& keyboard) {
  video_ = &video;
  keyboard_ = &keyboard;
}

int HeadlessHost::next_step_line() const {
  // 0 once the script is used up.
  return next_step_ < script_.size() ? script_[next_step_].line : 0;
}

void HeadlessHost::run_moment() {
  // Stops as soon as a key is pending, so the program reads each Key step's keys before the next
  // step runs; a Pause step also stops it, while shots do not.
  while (next_step_ < script_.size() && !keyboard_->pending() && !in_pause()) {
    const ScriptStep& step = script_[next_step_++];
    switch (step.kind) {
      case ScriptStep::Kind::Shot:
      case ScriptStep::Kind::Dump:
        if (shot_sink_) {
          shot_sink_(capture_shot(*video_, step.name));
        } else {
          shots_.push_back(capture_shot(*video_, step.name));
        }
        break;
      case ScriptStep::Kind::Key:
      case ScriptStep::Kind::Typeahead:
        for (const pc::Keystroke& key : step.keys) keyboard_->push(key);  // a full ring drops it
        break;
      // A pause is measured from the virtual time at which its step runs.
      case ScriptStep::Kind::Pause: pause_end_us_ = clock_.now_us() + step.pause_ms * 1000; break;
      case ScriptStep::Kind::HearAgain: hear_again(); break;
      case ScriptStep::Kind::Switch:
        // A Switch step is a press and a release at the same virtual moment.
        switches_.press(clock_.now_us());
        if (const auto action = switches_.release(clock_.now_us())) give(*action);
        break;
    }
  }
}

void HeadlessHost::poll_input(int64_t us) {
  // The poll's cost is added first, so that a pause can expire on this very poll.
  clock_.poll(us);
  if (keyboard_->pending()) return;
  if (in_pause()) {
    if (clock_.now_us() < pause_end_us_) return;
    pause_end_us_ = -1;
  }
  run_moment();
}

// Waiting costs no virtual time: the clock moves only by jumps, to scanning steps that fall due
// during a pause and then to the pause's end.
void HeadlessHost::wait_for_key() {
  switches_.set_waiting(true, clock_.now_us());
  while (!keyboard_->pending()) {
    if (in_pause()) {
      // Scanning moves on while the child waits: each step due before the
      // pause is over comes at its own time.
      if (const auto due = switches_.next_due_us(); due && *due < pause_end_us_) {
        clock_.jump_to(*due);
        if (const auto action = switches_.due(*due)) give(*action);
        continue;
      }
      clock_.jump_to(pause_end_us_);
      pause_end_us_ = -1;
    }
    // No key is pending and no step is left, so the wait could never end; the host ends the run
    // instead.
    if (next_step_ >= script_.size()) throw HostEnded{HostEndReason::ScriptRanOut};
    run_moment();
  }
  switches_.set_waiting(false, clock_.now_us());
}

void HeadlessHost::use_scanning(int64_t step_us) {
  // A new SwitchScan starts with fresh state, so it is told again whether the voice is on.
  switches_ = host_common::SwitchScan(step_us);
  tell_switches_about_voice();
}

void HeadlessHost::give(host_common::SwitchAction action) {
  using host_common::SwitchAction;
  const char* key = nullptr;
  switch (action) {
    case SwitchAction::Next: key = "space"; break;
    case SwitchAction::Choose: key = "enter"; break;
    case SwitchAction::Menu: key = "esc"; break;
    case SwitchAction::HearAgain: hear_again(); return;
    case SwitchAction::RestOnHearAgain: return;  // nothing to show here
  }
  // A name that keystroke_named does not know pushes nothing.
  if (const auto stroke = keystroke_named(key)) keyboard_->push(*stroke);
}

void HeadlessHost::tell_switches_about_voice() { switches_.set_voice(speech_ && sound_on_); }

void HeadlessHost::tone(uint16_t frequency, uint16_t /*divisor*/, uint16_t units) {
  // Every note of the speaker cuts the voice, a rest too, as the desktop's
  // mixer does: a tune and a spoken word never overlap.
  if (speech_) speech_->note(clock_.now_us());
  if (tone_sink_) {
    tone_sink_(frequency, units);
  } else {
    tones_.emplace_back(frequency, units);
  }
  // The clock moves only after the voice cut and the tone's record, so both fall at the tone's
  // start.
  clock_.tone(units);
}

void HeadlessHost::trace(const TraceEvent& event) {
  // Only this host shows the screen's checksum, so only it pays for one, and
  // only on the lines that carry it.
  if (speech_ && std::holds_alternative<trace::KeyRead>(event)) speech_->key_read();
  const bool tone = std::holds_alternative<trace::Tone>(event);
  // A checksum is taken only for tone lines with a screen attached; every other line passes 0.
  std::string line = trace_line(event, tone && video_ ? pc::crc32(video_->memory()) : 0);
  if (trace_sink_) {
    trace_sink_(clock_.now_us(), line);
    return;
  }
  trace_lines_.push_back(std::move(line));
  // The times are kept in a vector parallel to trace_lines_.
  trace_times_us_.push_back(clock_.now_us());
}

void HeadlessHost::say(std::string_view name, std::string_view text, Saying part) {
  prompt_.said(name, text, part);
  if (part == Saying::Prompt) switches_.new_prompt();
  if (speech_) speech_->say(clock_.now_us(), name);
}

void HeadlessHost::say_prompt_again() {
  if (!speech_) return;
  // Each part of the prompt is said again at the same virtual moment, in its order.
  for (const Utterance& u : prompt_.parts()) speech_->say(clock_.now_us(), u.name);
}

void HeadlessHost::hear_again() {
  if (!speech_) return;
  speech_->key_read();  // asked for by the child: it replaces what is playing
  say_prompt_again();
}

void HeadlessHost::program_ended() { farewell_ = true; }

void HeadlessHost::sound_switched(bool on) {
  sound_on_ = on;
  tell_switches_about_voice();
  if (speech_) speech_->sound_switched(clock_.now_us(), on);
}

void HeadlessHost::enable_voice(ClipLength clip_length) {
  // The speech log is created only here, so every speech call before it does nothing.
  speech_ = std::make_unique<SpeechLog>(std::move(clip_length));
  tell_switches_about_voice();
}

std::vector<std::string> HeadlessHost::finish_speech() {
  if (!speech_) return {};
  // The window would have stayed for the farewell; no virtual time passes
  // for it, so the trace and the report are as they were.
  speech_->finish(clock_.now_us(), farewell_ ? kFarewellLingerUs : 0);
  return speech_->lines();
}

}  // namespace wordpal
