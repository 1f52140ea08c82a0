/*
 * Runs a PulseAudio server private to one test and builds the commands of the clients that play
 * into it and record from it. The constructor fixes the directories and the client environment
 * once. start() launches pulseaudio as a Child with only a null sink and a unix socket at
 * runtime/native, then polls pactl under that environment until the server answers. kill_now() and
 * restart() reuse the same environment and socket path, so clients keep the same address. which()
 * finds each tool through the shell, both for the availability check and for the commands' program
 * paths.
 */
#include "private_pulse.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace wordpal::desktop_test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Takes only the first line `command -v` prints, at most 4095 characters, and strips its line
// ending. It is empty when popen fails or the shell prints nothing.
std::string which(const std::string& tool) {
  const std::string command = "command -v " + tool + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return {};
  char line[4096] = {};
  const bool got = std::fgets(line, sizeof line, out) != nullptr;
  pclose(out);
  std::string path = got ? line : "";
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

// The desktop tools are checked first. Then the sound tools are checked in this order, and only
// the first one missing is reported.
std::string missing_sound_tools() {
  if (auto missing = missing_tools(); !missing.empty()) return missing;
  for (const char* tool : {"pulseaudio", "parec", "pacat", "pactl", "stress-ng"}) {
    if (which(tool).empty()) {
      return std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
    }
  }
  return {};
}

PrivatePulse::PrivatePulse(const fs::path& dir, bool start_now) : dir_(dir) {
  fs::create_directories(dir / "runtime");
  fs::create_directories(dir / "home");
  // Replaces the runtime directory's mode with owner-only access, whatever the umask gave.
  fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  // PULSE_SINK and PULSE_SOURCE make the null sink and its monitor every client's defaults, so
  // players and recorders need no device argument.
  env_ = {{"XDG_RUNTIME_DIR", (dir / "runtime").string()},
          {"HOME", (dir / "home").string()},
          {"XDG_CONFIG_HOME", (dir / "config").string()},
          {"PULSE_SERVER", "unix:" + (dir / "runtime" / "native").string()},
          {"PULSE_SINK", "speaker"},
          {"PULSE_SOURCE", "speaker.monitor"}};
  if (start_now) start();
}

void PrivatePulse::start() {
  ok_ = false;
  // -n skips the default configuration, so the two modules loaded with -L are the server's only
  // ones. --exit-idle-time=-1 keeps it running with no clients. auth-anonymous=1 lets clients
  // connect without a cookie.
  server_.emplace(
      std::vector<std::string>{which("pulseaudio"), "-n", "--daemonize=no", "--exit-idle-time=-1",
                               "--log-target=file:" + (dir_ / "pulse.log").string(), "-L",
                               "module-null-sink sink_name=speaker rate=48000 channels=1", "-L",
                               "module-native-protocol-unix auth-anonymous=1 socket=" +
                                   (dir_ / "runtime" / "native").string()},
      "", env_);
  // Up to 100 tries 50 ms apart, about 5 s plus pactl's own time. ok_ stays false if the server
  // never answers.
  for (int i = 0; i < 100 && !ok_; ++i) {
    ok_ = std::system(("env " + env_line() + " pactl info >/dev/null 2>&1").c_str()) == 0;
    if (!ok_) std::this_thread::sleep_for(50ms);
  }
}

// Does nothing without a server. It waits up to 5 s for the killed process to be reaped.
void PrivatePulse::kill_now() {
  if (!server_) return;
  server_->signal(SIGKILL);
  server_->wait(5s);
  server_.reset();
  ok_ = false;
}

void PrivatePulse::restart() {
  kill_now();
  start();
}

// SIGCONT comes first so that a server a test left stopped with SIGSTOP can act on the SIGTERM.
PrivatePulse::~PrivatePulse() {
  if (server_) {
    server_->signal(SIGCONT);
    server_->signal(SIGTERM);
    server_->wait(5s);
  }
}

// Each pair becomes KEY='value' followed by a space, ready to follow `env` in a shell command. The
// quotes keep paths with spaces whole.
std::string PrivatePulse::env_line() const {
  std::string line;
  for (const auto& [k, v] : env_) line += k + "='" + v + "' ";
  return line;
}

// /dev/zero read as s16le is endless zero samples, that is, silence.
std::vector<std::string> silence_player() {
  return {which("pacat"),      "--raw",    "--rate=48000", "--channels=1", "--format=s16le",
          "--latency-msec=20", "/dev/zero"};
}

std::vector<std::string> monitor_recorder(const fs::path& file) {
  return {which("parec"),      "--raw",      "--rate=48000", "--channels=1", "--format=s16le",
          "--latency-msec=10", file.string()};
}

}  // namespace wordpal::desktop_test
