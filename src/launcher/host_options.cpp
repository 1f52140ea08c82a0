/*
 * Parses the command line, or the page's query values, into HostOptions, and holds the clock and
 * model-byte parsers the web entry also calls. parse_host_options reads each argument as --name,
 * --name=value or -h, refuses repeats and options its source does not allow, and fills one field
 * per option; after the loop it checks the combinations: options tied to --headless, options only
 * for the window, and pairs that exclude each other. Every error is an OptionError, with the bad
 * value quoted so that control characters are written out. usage_text is the --help text.
 */
#include "host_options.h"

#include <charconv>
#include <system_error>
#include <vector>

namespace wordpal {

namespace {

// from_chars takes neither a leading '+' nor whitespace but does take '-'; the end check refuses
// trailing characters, so "12x" fails, and a value too big for int fails with result_out_of_range.
std::optional<int> parse_int(std::string_view text, int base = 10) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A whole field of 1 or 2 digits from 0 to `max`.
std::optional<int> clock_field(std::string_view text, int max) {
  // Signs are refused here because parse_int would take "-0" as 0; a third character, as in "007",
  // also fails.
  if (text.empty() || text.size() > 2 || text[0] == '+' || text[0] == '-') return std::nullopt;
  const auto value = parse_int(text);
  if (!value || *value > max) return std::nullopt;
  return value;
}

// A value as a message shows it: in quotes, a control character (a NUL from a
// page's URL, say) written out rather than cutting or garbling the line.
std::string quoted(std::string_view value) {
  // Example: 'a', a NUL and 'b' become 'a\x00b', quotes included.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "'";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    } else {
      text += c;
    }
  }
  return text + "'";
}

std::filesystem::path existing_directory(std::string_view option, std::string_view value) {
  const std::filesystem::path dir(value);
  std::error_code ec;
  // Empty is refused before the filesystem is asked; an error from is_directory gives the same
  // message as a path that is no directory.
  if (value.empty() || !std::filesystem::is_directory(dir, ec)) {
    throw OptionError(std::string(option) + ": " + quoted(value) + " is not a directory");
  }
  return dir;
}

}  // namespace

std::optional<int64_t> parse_clock(std::string_view text) {
  std::string_view hundredths_text;
  // Hundredths, when a dot is there, must be exactly two characters; without a dot they count as
  // 0.
  if (const auto dot = text.find('.'); dot != std::string_view::npos) {
    hundredths_text = text.substr(dot + 1);
    text = text.substr(0, dot);
    if (hundredths_text.size() != 2) return std::nullopt;
  }
  // Only the first two colons split: in "1:2:3:4" the seconds field is "3:4", which fails its
  // length check.
  const auto first = text.find(':');
  const auto second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto h = clock_field(text.substr(0, first), 23);
  const auto m = clock_field(text.substr(first + 1, second - first - 1), 59);
  const auto s = clock_field(text.substr(second + 1), 59);
  const auto hh =
      hundredths_text.empty() ? std::optional<int>(0) : clock_field(hundredths_text, 99);
  if (!h || !m || !s || !hh) return std::nullopt;
  // Example: "10:00:00.00" gives 36000 s, 36,000,000,000 us; "23:59:59.99" gives 86,399 s plus
  // 990,000 us, 86,399,990,000. One-digit fields such as "9:5:7" are accepted.
  return ((int64_t{*h} * 60 + *m) * 60 + *s) * 1'000'000 + int64_t{*hh} * 10'000;
}

std::optional<uint8_t> parse_model_byte(std::string_view text) {
  std::optional<int> value;
  // Hex needs a 0x or 0X and at least one digit, which size > 2 also keeps digits non-empty for.
  // "0x" alone falls to decimal and fails at the 'x'. "0xFD" and "253" both give 253.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::string_view digits = text.substr(2);
    if (digits[0] != '+' && digits[0] != '-') value = parse_int(digits, 16);
  } else if (!text.empty() && text[0] != '+' && text[0] != '-') {
    value = parse_int(text);
  }
  // Only 0 to 255 fit a byte; "256" or "0x100" give nothing.
  if (!value || *value < 0 || *value > 255) return std::nullopt;
  return static_cast<uint8_t>(*value);
}

HostOptions parse_host_options(std::span<const std::string_view> args, OptionSource source) {
  const bool page = source == OptionSource::Page;
  HostOptions options;
  std::vector<std::string> seen;
  bool headless_only = false;
  std::string headless_only_name;

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inline_value;
    // Only double-dash names may carry "=value"; the value is everything after the first '=', so
    // "--data=" gives an empty value, which the option's own check refuses.
    if (arg.starts_with("--")) {
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        inline_value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    } else if (arg != "-h") {
      throw OptionError(quoted(arg) +
                        ": the program takes no arguments, only options (see --help)");
    }
    const std::string name(arg);
    // From the page only --clock, --machine and --scan pass; this runs before the name is known to
    // be an option, so an unknown name from the page gets this message.
    if (page && name != "--clock" && name != "--machine" && name != "--scan") {
      throw OptionError(name + " is not an option of the page");
    }
    // Repeats are caught by name alone, so --voice and --no-voice are two names; that pair is
    // caught in its branch.
    for (const std::string& s : seen) {
      if (s == name) throw OptionError(name + " is given twice");
    }
    seen.push_back(name);

    // value() takes the next argument whenever no "=value" was given and moves i past it, so
    // "--out --clock" takes "--clock" as the folder.
    auto flag = [&] {
      if (inline_value) throw OptionError(name + " takes no value");
    };
    auto value = [&]() -> std::string_view {
      if (inline_value) return *inline_value;
      if (i + 1 >= args.size()) throw OptionError(name + " needs a value");
      return args[++i];
    };
    // The first headless-only option given is the one the check after the loop names.
    auto headless_option = [&] {
      headless_only = true;
      if (headless_only_name.empty()) headless_only_name = name;
    };

    if (name == "--help" || name == "-h") {
      flag();
      options.help = true;
    } else if (name == "--version") {
      flag();
      options.version = true;
    } else if (name == "--headless") {
      flag();
      options.headless = true;
    } else if (name == "--script") {
      headless_option();
      const std::string_view file = value();
      if (file.empty()) throw OptionError("--script needs a file name ('-' for standard input)");
      options.script = std::string(file);
    } else if (name == "--out") {
      headless_option();
      const std::string_view dir = value();
      if (dir.empty()) throw OptionError("--out needs a directory");
      options.out = std::filesystem::path(dir);
    } else if (name == "--clock") {
      // From the page --clock stands alone; on the command line it needs --headless.
      if (!page) headless_option();
      const std::string_view text = value();
      const auto clock = parse_clock(text);
      if (!clock) {
        throw OptionError("--clock: " + quoted(text) + " is not a time of day HH:MM:SS.hh");
      }
      options.clock_us = *clock;
      options.clock_given = true;
    } else if (name == "--machine") {
      const std::string_view text = value();
      const auto byte = parse_model_byte(text);
      if (!byte) {
        throw OptionError("--machine: " + quoted(text) +
                          " is not a byte (0 to 255, or 0x00 to 0xFF)");
      }
      options.model_byte = *byte;
    } else if (name == "--scan") {
      const std::string_view text = value();
      // A leading '+' is refused here; a '-' parses and then fails the range check, as 0 and 21
      // do.
      const auto seconds = text.empty() || text[0] == '+' ? std::nullopt : parse_int(text);
      if (!seconds || *seconds < 1 || *seconds > 20) {
        throw OptionError("--scan: " + quoted(text) + " is not a number of seconds from 1 to 20");
      }
      options.scan_seconds = *seconds;
    } else if (name == "--two-switches") {
      flag();
      options.two_switches = true;
    } else if (name == "--sound") {
      const std::string_view output = value();
      if (output.empty()) throw OptionError("--sound needs the name of a sound output");
      options.sound = std::string(output);
    } else if (name == "--data") {
      options.data = existing_directory(name, value());
    } else if (name == "--drive-a") {
      options.drive_a = existing_directory(name, value());
    } else if (name == "--drive-b") {
      options.drive_b = existing_directory(name, value());
    } else if (name == "--voice" || name == "--no-voice") {
      flag();
      // A voice value already there means one of the pair was given; without this both would pass,
      // their names being different.
      if (options.voice) throw OptionError("--voice and --no-voice: give one of them, once");
      options.voice = name == "--voice";
    } else if (name == "--voice-dir") {
      options.voice_dir = existing_directory(name, value());
    } else if (name == "--pack") {
      const std::string_view pack = value();
      if (pack.empty()) throw OptionError("--pack needs a pack's name, folder or .wordpack file");
      options.pack = std::string(pack);
    } else if (name == "--list-packs") {
      flag();
      options.list_packs = true;
    } else {
      throw OptionError("unknown option " + name + " (see --help)");
    }
  }

  // --help and --version skip the combination checks, so they answer even when other options
  // clash.
  if (options.help || options.version) return options;
  if (headless_only && !options.headless) {
    throw OptionError(headless_only_name + " works only with --headless");
  }
  // This holds even with no --script.
  if (options.headless && !options.out) throw OptionError("--headless needs --out DIR");
  if (options.voice_dir && options.voice == false) {
    throw OptionError("--voice-dir does nothing with --no-voice");
  }
  // In a headless run the voice is off unless --voice is given, so recordings there need it.
  if (options.voice_dir && options.headless && !options.voice) {
    throw OptionError("--voice-dir works only with --voice in a --headless run");
  }
  // The window-only options are checked in this order, so the first clash found is the one
  // reported.
  if (options.headless && options.sound)
    throw OptionError("--sound works only with the window, not --headless");
  if (options.headless && options.scan_seconds) {
    throw OptionError("--scan works only with the window, not --headless");
  }
  if (options.headless && options.two_switches) {
    throw OptionError("--two-switches works only with the window, not --headless");
  }
  // Both choose how switches drive the program, so only one may be given.
  if (options.scan_seconds && options.two_switches) {
    throw OptionError("--scan and --two-switches are two ways of using switches: choose one");
  }
  return options;
}

// The exit statuses listed are those of exit_status.h: 2 for options, 3 when the script ran out, 4
// when no window opens.
std::string usage_text() {
  return R"(Usage: wordpal [OPTIONS]

With no options WordPal opens its window. Options:
  --headless            run without a window or sound, on a virtual clock
  --script FILE         with --headless: keys to type and screens to save
                        ('-' reads standard input)
  --out DIR             with --headless (required): where the run writes
                        tones.txt, trace.txt, report.json, final.png, final.bin
                        and the screens the script asks for (an earlier run's
                        files there are removed first; report.json comes last)
  --clock HH:MM:SS.hh   with --headless: the time of day at start (10:00:00.00)
  --machine BYTE        the PC's model byte, decimal or 0x hex (0xFF, the
                        IBM PC; 0xFD is the PCjr, which the program refuses)
  --data DIR            the starting drive C: (default: the pictures that came
                        with the program)
  --drive-a DIR         drive A: (default: empty)
  --drive-b DIR         drive B: (default: empty)
  --voice               WordPal speaks: the menu entry under the arrow, each
                        word, sentence and question, and the answer (Alt-V
                        switches it in the window, which remembers the
                        choice for its next run, and F12 says the question
                        again; Alt-S silences it with the rest of the
                        sound); with --headless the run writes speech.txt,
                        what was said when
  --no-voice            the window starts without the voice, whatever it
                        remembers (the default with --headless)
  --pack NAME|DIR|FILE  the words to teach: a word pack's folder or .wordpack
                        file, or the name of an installed one (en, the
                        built-in fifty English words; others in
                        $XDG_DATA_HOME/wordpal/packs or share/wordpal/packs);
                        the window remembers the choice for its next run
  --list-packs          the packs --pack can name: id, name, language, words
                        and where each is
  --voice-dir DIR       recordings of your own voice (Ogg Vorbis or WAV,
                        named as the clips: word-candle.ogg, ...; see
                        `wordpal-pic voice-list` and `wordpal-pic voice-check
                        DIR`) said in place of the built-in voice
  --sound NAME          the window's sound output: pulse (a PulseAudio or
                        PipeWire server), sdl (SDL's audio device) or none
                        (silent, at the same pace); also WORDPAL_SOUND=NAME.
                        Default: pulse when a server answers, else sdl, else
                        none, said in one line
  --scan SECONDS        one-switch scanning in the window: every SECONDS (1 to
                        20) the host moves on by itself (Space, Next); any
                        key chooses (Enter); a key held for a second, or Esc,
                        is Menu (Esc)
  --two-switches        two switches in the window: Space moves on when let
                        go (held for a second, with the voice on, it says the
                        prompt again); Enter chooses when let go, held for a
                        second it is Menu (without it or --scan Enter chooses
                        when pressed)
  --help                this text
  --version             the version of WordPal

Exit status: the program's own (0), also after the window is closed or a
signal (SIGINT, SIGTERM, SIGHUP) ends it; 1 when the output cannot be written
in full (no report.json then) or another error stops the run; 2 for a bad
option, a bad script, an --out that cannot be written or a sound output asked
for that cannot play, before the run; 3
when a script ran out while the program waited for a key; 4 when no window
can be opened (run headless: wordpal --headless --script FILE --out DIR).
)";
}

}  // namespace wordpal
