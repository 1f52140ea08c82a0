// Chooses a host from the command line and runs the program on it: the
// desktop window, or the headless host with a script.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data_folder.h"
#include "headless_run.h"
#include "host_options.h"
#include "output_folder.h"
#include "pack_source.h"
#include "program_run.h"
#include "standard_descriptors.h"
#include "text_screen.h"
#include "user_settings.h"
#include "voice_source.h"
#ifdef WORDPAL_HAVE_SDL
#include "sdl_host.h"
#include "signal_watch.h"
#include "sound_outputs.h"
#endif

namespace {

using namespace wordpal;

constexpr const char* kHeadlessHint = "run headless: wordpal --headless --script FILE --out DIR";

// Reads the script, up to one byte past the most a script may be (so that
// /dev/zero or a huge file costs no more). An error names what went wrong.
std::optional<std::string> read_script(const std::string& file, bool stdin_was_closed,
                                       std::string& text) {
  int fd = STDIN_FILENO;
  if (file == "-") {
    if (stdin_was_closed) return "standard input is closed";
  } else {
    fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read '" + file + "': " + std::strerror(errno);
  }
  text.clear();
  char buffer[65536];
  std::optional<std::string> error;
  while (text.size() <= kMaxScriptBytes) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = "cannot read '" + file + "': " + std::strerror(errno);
      break;
    }
  }
  if (fd != STDIN_FILENO) close(fd);
  if (!error && text.size() > kMaxScriptBytes) {
    error = "'" + file + "' is longer than " + std::to_string(kMaxScriptBytes) +
            " bytes, the most a script may be";
  }
  return error;
}

// The pack `choice` names, read whole; nothing for the built-in words. A
// pack with problems has each one said on standard error and sets `failed`:
// nothing of it is used. `remembered`: the choice is the window's last one,
// not the command line's, and the line says the built-in words stand in.
std::optional<PackContent> read_chosen_pack(const std::string& choice, bool& failed,
                                            bool remembered = false) {
  const PackPlaces places =
      pack_places(executable_dir(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  const auto path = find_pack(choice, places);
  if (!path) return std::nullopt;
  PackLoad load = load_pack(*path);
  for (const std::string& problem : load.problems)
    std::fprintf(stderr, "wordpal: %s\n", problem.c_str());
  if (!load.content) {
    if (remembered)
      std::fprintf(stderr,
                   "wordpal: the pack of the last run, %s, is not used; teaching the built-in "
                   "words (--pack chooses another)\n",
                   choice.c_str());
    else
      std::fprintf(stderr,
                   "wordpal: --pack %s: not used; fix the problems above (wordpal-pic "
                   "pack-check lists them too)\n",
                   choice.c_str());
    failed = true;
    return std::nullopt;
  }
  return std::move(load.content);
}

// Whether a pack speaks with the built-in voice: the built-in words, or a
// copy of them (the English pack "en").
bool speaks_built_in(const std::optional<PackContent>& pack) {
  return !pack || pack->pack.id == kBuiltInPackId;
}

int list_packs() {
  const PackPlaces places =
      pack_places(executable_dir(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  std::printf("id\tname\tlanguage\twords\twhere\n");
  for (const std::string& line : pack_listing(places)) std::printf("%s\n", line.c_str());
  return 0;
}

int run_headless_from_options(const HostOptions& options, const ClosedAtStart& closed) {
  HeadlessOptions run;
  const std::string script_name = options.script ? *options.script : "";
  if (options.script) {
    if (const auto error = read_script(*options.script, closed.input, run.script)) {
      std::fprintf(stderr, "wordpal: --script: %s\n", error->c_str());
      return kOptionErrorStatus;
    }
  }
  // Checked whole now, so that a bad step stops the run before it starts.
  try {
    parse_script(run.script);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "wordpal: %s: %s\n", script_name == "-" ? "(stdin)" : script_name.c_str(),
                 e.what());
    return kOptionErrorStatus;
  }
  // And the pack: one with a problem stops the run before it starts.
  std::optional<PackContent> pack;
  if (options.pack) {
    bool failed = false;
    pack = read_chosen_pack(*options.pack, failed);
    if (failed) return kOptionErrorStatus;
  }
  // And the output folder: one that cannot take the output stops the run
  // before it starts too.
  std::optional<OutputFolder> folder;
  try {
    folder.emplace(*options.out);
  } catch (const OutputError& e) {
    std::fprintf(stderr, "wordpal: --out: %s\n", e.what());
    return kOptionErrorStatus;
  }

  const pc::PcSettings settings = drives_and_model(options);
  run.clock_us = options.clock_us;
  run.model_byte = settings.model_byte;
  run.drive_c = pack ? pack_drive(pack->pictures, settings.drive_c) : settings.drive_c;
  run.drive_a = settings.drive_a;
  run.drive_b = settings.drive_b;
  if (pack) run.vocabulary = pack->vocabulary;
  // A scripted run never reads the user's settings: it is the same everywhere.
  if (options.voice.value_or(false) && !speaks_built_in(pack)) {
    run.voice = pack_voice(pack->pack);
  } else if (options.voice.value_or(false)) {
    std::vector<std::string> warnings;
    run.voice = load_voice_bank(options.voice_dir, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "wordpal: %s\n", w.c_str());
  }
  // Shots, tones and trace lines go out as they are made, not held until
  // the end: memory stays flat for a script of any length.
  run.on_shot = [&folder](const HeadlessShot& shot) { write_shot(shot, *folder); };
  StreamedRunFiles streamed(*folder);
  streamed.attach(run);
  const HeadlessResult result = run_headless(run);
  write_run_files(result, *folder, &streamed);

  if (result.ended == RunEnding::HostEnded) {
    std::fprintf(
        stderr, "wordpal: the script ran out while the program waited for a key (exit status %d)\n",
        result.exit_status);
  } else if (result.unused_step_line != 0) {
    std::fprintf(stderr, "wordpal: the program ended before script line %d was reached\n",
                 result.unused_step_line);
  }
  return result.exit_status;
}

#ifdef WORDPAL_HAVE_SDL
// The window's voice: as --voice or --no-voice says, else as the last run
// left it; each Alt-V remembered for the next run, with the pack in use. A
// pack other than the built-in words speaks with its own clips alone.
DesktopVoice desktop_voice(const HostOptions& options, const UserSettings& remembered,
                           const std::optional<std::filesystem::path>& settings,
                           std::shared_ptr<const host_common::VoiceBank> pack_bank,
                           const std::string& pack_choice) {
  DesktopVoice voice;
  voice.on = options.voice.value_or(remembered.voice);
  voice.load = [recordings = options.voice_dir, pack_bank] {
    if (pack_bank) return pack_bank;
    std::vector<std::string> warnings;
    auto bank = load_voice_bank(recordings, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "wordpal: %s\n", w.c_str());
    return bank;
  };
  voice.switched = [settings, pack_choice, said = false](bool on) mutable {
    if (!settings) return;
    std::string problem;
    // A file that cannot be written is said once, not at every Alt-V.
    if (!write_user_settings(*settings, UserSettings{.voice = on, .pack = pack_choice}, problem) &&
        !said) {
      std::fprintf(stderr, "wordpal: %s\n", problem.c_str());
      said = true;
    }
  };
  return voice;
}
#endif

int run_desktop(const HostOptions& options) {
#ifdef WORDPAL_HAVE_SDL
  std::string sound;
  const char* sound_from = "--sound";
  if (options.sound) {
    sound = *options.sound;
  } else if (const char* env = std::getenv("WORDPAL_SOUND"); env && *env) {
    sound = env;
    sound_from = "WORDPAL_SOUND";
  }
  if (!sound.empty() && !sdl::is_sound_output(sound)) {
    std::fprintf(stderr, "wordpal: %s: unknown sound output '%s' (known: %s)\n", sound_from,
                 sound.c_str(), sdl::sound_output_list().c_str());
    return kOptionErrorStatus;
  }
  // What the last run left, and the pack: --pack, else the one it used. A
  // pack with a problem stops before the window opens, nothing of it used.
  const auto settings = user_settings_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  UserSettings remembered;
  if (settings) {
    std::string problem;
    remembered = read_user_settings(*settings, problem);
    if (!problem.empty()) std::fprintf(stderr, "wordpal: %s\n", problem.c_str());
  }
  const std::string pack_choice = options.pack.value_or(remembered.pack);
  std::optional<PackContent> pack;
  if (!pack_choice.empty()) {
    // The command line's pack must be usable; a remembered one that has
    // gone or broken since gives way to the built-in words.
    bool failed = false;
    pack = read_chosen_pack(pack_choice, failed, !options.pack);
    if (failed && options.pack) return kOptionErrorStatus;
  }
  if (settings && options.pack && *options.pack != remembered.pack) {
    std::string problem;
    remembered.pack = *options.pack;
    if (!write_user_settings(*settings, remembered, problem))
      std::fprintf(stderr, "wordpal: %s\n", problem.c_str());
  }
  // Takes the ending signals that main blocked, those already pending too.
  host_common::SignalWatch signals;
  std::string error;
  SdlHostFailure failure = SdlHostFailure::NoDisplay;
  const DesktopVoice voice =
      desktop_voice(options, remembered, settings,
                    speaks_built_in(pack) ? nullptr : pack_voice(pack->pack), pack_choice);
  std::optional<int64_t> scan_step_us;
  if (options.scan_seconds) scan_step_us = int64_t{*options.scan_seconds} * 1'000'000;
  const std::unique_ptr<Host> host =
      make_sdl_host(signals, sound, error, failure, voice, scan_step_us, options.two_switches);
  // Ended before the window opened, or as it did: no run, a clean end.
  if (signals.signalled()) return 0;
  if (!host && failure == SdlHostFailure::NoSound) {
    std::fprintf(stderr, "wordpal: %s\n", error.c_str());
    return kOptionErrorStatus;
  }
  if (!host) {
    std::fprintf(stderr, "wordpal: %s; %s\n",
                 error.empty() ? "cannot open a window" : error.c_str(), kHeadlessHint);
    return kNoWindowStatus;
  }
  pc::PcSettings drives = drives_and_model(options);
  if (pack) drives.drive_c = pack_drive(pack->pictures, drives.drive_c);
  ProgramRun run(*host, std::move(drives), pack ? pack->vocabulary : built_in_vocabulary());
  const RunEnd end = run.run();
  // The window is gone: show in the terminal what the program left on a text
  // screen, the PCjr refusal above all.
  std::fputs(text_screen_lines(run.pc().video()).c_str(), stdout);
  return end.exit_status;
#else
  (void)options;
  std::fprintf(stderr, "wordpal: this build has no desktop window (built without SDL2); %s\n",
               kHeadlessHint);
  return kNoWindowStatus;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef WORDPAL_HAVE_SDL
  // First of all: a signal from now on waits for the desktop's SignalWatch,
  // and every thread started later inherits the mask.
  host_common::block_ending_signals();
#endif
  const ClosedAtStart closed = open_missing_standard_descriptors();
  // A closed pipe on standard output or error is a failed write, not a death.
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  HostOptions options;
  try {
    options = parse_host_options(args);
  } catch (const OptionError& e) {
    std::fprintf(stderr, "wordpal: %s\n", e.what());
    return kOptionErrorStatus;
  }
  if (options.help) {
    std::fputs(usage_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("wordpal %s\n", WORDPAL_VERSION);
    return 0;
  }
  if (options.list_packs) return list_packs();
#ifdef WORDPAL_HAVE_SDL
  if (options.headless) {
    // A scripted run keeps the ordinary meaning of these signals; one that
    // came meanwhile is delivered now.
    const sigset_t ending = host_common::ending_signals();
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
  }
#endif
  try {
    return options.headless ? run_headless_from_options(options, closed) : run_desktop(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wordpal: %s\n", e.what());
    return 1;
  }
}
