#pragma once
// The desktop host: a window, the speaker through the sound card, the real
// keyboard and the real time of day.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host.h"
#include "signal_watch.h"
#include "voice_bank.h"

namespace wordpal {

enum class SdlHostFailure { NoDisplay, NoSound };

// The voice of a desktop run. Alt-V (taken by the host, never seen by the
// program) switches it off and on in every run that can load a bank; the
// bank is loaded the first time the voice is on, so a run that never speaks
// never reads it.
struct DesktopVoice {
  bool on = false;  // at the start
  // The bank; null: there is no voice, and Alt-V is the program's like any key.
  std::function<std::shared_ptr<const host_common::VoiceBank>()> load;
  // After each Alt-V, with the voice's new state (the launcher remembers it).
  std::function<void(bool on)> switched;
};

// Opens the window (titled "WordPal") and begins opening the sound output
// `sound` names (a name of sound_outputs.h's table, or empty for the
// default). On failure returns nullptr, says why in `error`, one line, and
// which failure in `failure`: no display to open a window on, or the output
// asked for by name cannot play. Also nullptr when `signals` caught an
// ending signal before the window would open (then `error` may be empty).
// With no output asked for and none that plays it runs silently and says so
// once on standard error. From the window's opening an ending signal ends
// the host's next wait (HostEnded{UserQuit}); `signals` must outlive the
// host. With the `voice` on the program's utterances are said through the
// same output as the speaker.
// Switch access as event_pump.h says: with `scan_step_us`, scanning every
// that many microseconds while the program waits for a key, any key the
// switch; with `two_switches`, Enter held a second is Esc; with neither,
// none (every key is itself).
std::unique_ptr<Host> make_sdl_host(host_common::SignalWatch& signals, const std::string& sound,
                                    std::string& error, SdlHostFailure& failure,
                                    DesktopVoice voice = {},
                                    std::optional<int64_t> scan_step_us = std::nullopt,
                                    bool two_switches = false);

}  // namespace wordpal
