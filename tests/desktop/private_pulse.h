#pragma once
// A PulseAudio server of a test's own: one null sink, "speaker", at 48 kHz
// mono, on a private runtime directory and socket, so that the developer's
// own sound server is never touched. Its address and private directories go
// to every client through env(). It can be killed, stopped and started
// again on the same socket, as a user's server may be.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop_session.h"

namespace wordpal::desktop_test {

// The full path of a program on PATH, or empty.
std::string which(const std::string& tool);

// Why the sound tests cannot run here (a tool is missing), or empty.
std::string missing_sound_tools();

class PrivatePulse {
 public:
  // `start_now` false: the address and directories are set, the server
  // started only by restart() (a server that comes after its clients).
  explicit PrivatePulse(const std::filesystem::path& dir, bool start_now = true);
  ~PrivatePulse();
  PrivatePulse(const PrivatePulse&) = delete;
  PrivatePulse& operator=(const PrivatePulse&) = delete;

  // Whether the server answers (after the start or restart()).
  bool ok() const { return ok_; }
  const std::map<std::string, std::string>& env() const { return env_; }
  // The server's process, for kill and SIGSTOP.
  pid_t pid() const { return server_ ? server_->pid() : -1; }
  // SIGKILL, and waits for it to end.
  void kill_now();
  // Starts it again on the same socket; ok() says whether it answers.
  void restart();

 private:
  void start();
  std::string env_line() const;

  std::filesystem::path dir_;
  std::map<std::string, std::string> env_;
  std::optional<Child> server_;
  bool ok_ = false;
};

// Plays silence into the null sink with a short buffer, as a sound card plays
// on when nobody sends it anything: an idle null sink's monitor holds its
// recording back and loses the start of the first stream.
std::vector<std::string> silence_player();

// Records the null sink's monitor, raw 48 kHz mono s16le, into `file`.
std::vector<std::string> monitor_recorder(const std::filesystem::path& file);

}  // namespace wordpal::desktop_test
