#pragma once
// The command line of the wordpal binary. Every option belongs to a host; the
// program itself reads none.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "exit_status.h"

namespace wordpal {

// A bad command line; what() names the option. main() ends with status 2.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The time of day a headless run starts at without --clock: 10:00:00.00.
constexpr int64_t kDefaultStartClockUs = 10LL * 3600 * 1'000'000;

struct HostOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::string> script;  // a file name, "-" for standard input
  std::optional<std::filesystem::path> out;
  int64_t clock_us = kDefaultStartClockUs;
  bool clock_given = false;  // --clock was given (the page then runs on the virtual clock)
  uint8_t model_byte = 0xFF;
  std::optional<std::filesystem::path> data, drive_a, drive_b;
  std::optional<int> scan_seconds;  // switch scanning, every this many seconds
  // The program speaks: --voice (true), --no-voice (false); not given, the
  // window remembers the choice of its last run and a scripted run is silent.
  std::optional<bool> voice;
  std::optional<std::filesystem::path> voice_dir;  // a parent's recordings
  // --pack: the words to teach, a pack's name, folder or .wordpack; not
  // given, the window uses the pack of its last run and a scripted run the
  // built-in words.
  std::optional<std::string> pack;
  bool list_packs = false;  // --list-packs: list them and end
  // --sound: the desktop's sound output by name (checked against its table
  // when the window opens); WORDPAL_SOUND when not given.
  std::optional<std::string> sound;
  // --two-switches: Space and Enter as two switches in the window, Enter held
  // a second for Menu (with neither it nor --scan every key is itself).
  bool two_switches = false;
};

// Where the command line comes from: the wordpal binary's, or the one the web
// page builds from its URL (there --clock needs no --headless, and the options
// that name files or ask for text do not exist).
enum class OptionSource { Desktop, Page };

// `args` without the program name. Options take their value as the next
// argument or after '='. Throws OptionError: an unknown option, a value
// missing or malformed, an option given twice, a headless-only option without
// --headless, --headless without --out, --sound with --headless, a drive
// directory that is not one, --voice with --no-voice, --voice-dir with
// --no-voice or headless without --voice. A value is quoted
// in a message with its control characters written as \xNN.
HostOptions parse_host_options(std::span<const std::string_view> args,
                               OptionSource source = OptionSource::Desktop);

// "HH:MM:SS" or "HH:MM:SS.hh" as microseconds since midnight.
std::optional<int64_t> parse_clock(std::string_view text);
// Decimal or 0x hexadecimal, 0 to 255.
std::optional<uint8_t> parse_model_byte(std::string_view text);

std::string usage_text();

}  // namespace wordpal
