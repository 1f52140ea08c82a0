// Chooses a host from the command line and runs the program on it: the
// desktop window, or the headless host with a script.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data_folder.h"
#include "headless_run.h"
#include "host_options.h"
#include "program_run.h"
#include "standard_descriptors.h"
#include "text_screen.h"
#ifdef WORDPAL_HAVE_SDL
#include "sdl_host.h"
#include "signal_watch.h"
#endif

namespace {

using namespace wordpal;

constexpr const char* kHeadlessHint = "run headless: wordpal --headless --script FILE --out DIR";

bool read_script(const std::string& file, std::string& text) {
  std::ostringstream content;
  if (file == "-") {
    content << std::cin.rdbuf();
    if (std::cin.bad()) return false;
  } else {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    content << in.rdbuf();
    if (in.bad()) return false;
  }
  text = content.str();
  return true;
}

int run_headless_from_options(const HostOptions& options) {
  HeadlessOptions run;
  const std::string script_name = options.script ? *options.script : "";
  if (options.script && !read_script(*options.script, run.script)) {
    std::fprintf(stderr, "wordpal: --script: cannot read '%s'\n", script_name.c_str());
    return kOptionErrorStatus;
  }
  // Checked whole now, so that a bad step stops the run before it starts.
  try {
    parse_script(run.script);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "wordpal: %s: %s\n", script_name == "-" ? "(stdin)" : script_name.c_str(),
                 e.what());
    return kOptionErrorStatus;
  }
  std::error_code ec;
  std::filesystem::create_directories(*options.out, ec);
  if (ec || !std::filesystem::is_directory(*options.out, ec)) {
    std::fprintf(stderr, "wordpal: --out: cannot make the directory '%s'\n",
                 options.out->string().c_str());
    return kOptionErrorStatus;
  }

  const pc::PcSettings settings = drives_and_model(options);
  run.clock_us = options.clock_us;
  run.model_byte = settings.model_byte;
  run.drive_c = settings.drive_c;
  run.drive_a = settings.drive_a;
  run.drive_b = settings.drive_b;
  const HeadlessResult result = run_headless(run);
  write_headless_output(result, *options.out);

  if (result.ended == RunEnding::HostEnded) {
    std::fprintf(stderr,
                 "wordpal: the script ran out while the program waited for a key (exit status %d)\n",
                 result.exit_status);
  } else if (result.unused_step_line != 0) {
    std::fprintf(stderr, "wordpal: the program ended before script line %d was reached\n",
                 result.unused_step_line);
  }
  return result.exit_status;
}

int run_desktop(const HostOptions& options) {
#ifdef WORDPAL_HAVE_SDL
  // Takes the ending signals that main blocked, those already pending too.
  sdl::SignalWatch signals;
  std::string error;
  const std::unique_ptr<Host> host = make_sdl_host(signals, error);
  // Ended before the window opened, or as it did: no run, a clean end.
  if (signals.signalled()) return 0;
  if (!host) {
    std::fprintf(stderr, "wordpal: %s; %s\n", error.empty() ? "cannot open a window" : error.c_str(),
                 kHeadlessHint);
    return kNoWindowStatus;
  }
  ProgramRun run(*host, drives_and_model(options));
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
  sdl::block_ending_signals();
#endif
  open_missing_standard_descriptors();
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
#ifdef WORDPAL_HAVE_SDL
  if (options.headless) {
    // A scripted run keeps the ordinary meaning of these signals; one that
    // came meanwhile is delivered now.
    const sigset_t ending = sdl::ending_signals();
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
  }
#endif
  try {
    return options.headless ? run_headless_from_options(options) : run_desktop(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wordpal: %s\n", e.what());
    return 1;
  }
}
