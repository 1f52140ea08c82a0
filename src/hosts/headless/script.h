#pragma once
// The scripts of `wordpal --headless`: the keys a child would type and the
// screens to keep, read and checked whole before the program starts.
//
// Steps are separated by white space; `#` starts a comment to the end of the
// line.
//   key steps   space enter esc tab backspace up down left right f1..f10
//               alt-a..alt-z ctrl-a..ctrl-z hash semicolon, or any other single
//               printable character (a A 7 ?), typed as on a US PC keyboard.
//               Names are case-insensitive; a single character is itself.
//   shot NAME   save the screen as NAME.png and NAME.bin (NAME of letters,
//   dump NAME   digits, '-' and '_', at most 64; "final" is kept for the end
//               screen)
//   pause MS    let MS milliseconds of virtual time pass with no key typed
//   typeahead KEY ... ;   put the keys in the key ring at once (a lone ';'
//               ends the list; beyond the ring's 15 they are dropped)
//   again       the child asks to hear the prompt again (the desktop's F12,
//               the page's ear): the host says it; the program sees no key
//   switch      the child presses the one switch and lets it go at once:
//               Enter, or, with scanning resting on "hear it again", the
//               prompt said again (see switch_scan.h)
// When each step happens is the host's business: see headless_host.h.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard.h"

namespace wordpal {

// A script that cannot be run; what() reads "script line N: ...", or
// "script: ..." for the script as a whole (line 0).
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

struct ScriptStep {
  enum class Kind { Key, Shot, Dump, Pause, Typeahead, HearAgain, Switch };
  Kind kind = Kind::Key;
  int line = 0;                     // where the step starts, from 1
  std::vector<pc::Keystroke> keys;  // Key: one; Typeahead: any number
  std::string name;                 // Shot, Dump
  int64_t pause_ms = 0;             // Pause
};

using Script = std::vector<ScriptStep>;

// Longest pause a step may ask for: a day.
constexpr int64_t kMaxPauseMs = 86'400'000;
// The most a script may be, far beyond any session a child could type: a
// megabyte (which holds at most half a million steps, a step and its
// separator being two characters at least), names of 64 characters.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr std::size_t kMaxShotNameLength = 64;
// The most screens (shot and dump steps) a script may ask for: each is two
// files of about 24 KB, so a script's screens come to some 24 MB at most
// (a megabyte of shots would otherwise ask for gigabytes).
constexpr std::size_t kMaxScreens = 1000;

// Throws ScriptError for a script longer than kMaxScriptBytes, an unknown
// step, a bad or missing argument, a typeahead without its ';', a repeated
// shot name, more than kMaxScreens shot and dump steps.
Script parse_script(std::string_view text);

// The keystroke a key step gives, or nothing when `word` names no key.
std::optional<pc::Keystroke> keystroke_named(std::string_view word);

}  // namespace wordpal
