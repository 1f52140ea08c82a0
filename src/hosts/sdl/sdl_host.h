#pragma once
// The desktop host: a window, the speaker through the sound card, the real
// keyboard and the real time of day.

#include <memory>
#include <string>

#include "host.h"
#include "signal_watch.h"

namespace wordpal {

// Opens the window (titled "WordPal") and the audio device. On failure
// (no display to open a window on) returns nullptr and says why in `error`,
// one line; also when `signals` caught an ending signal before the window
// would open (then `error` may be empty). Without an audio device it runs
// silently and says so once on standard error. From the window's opening an
// ending signal ends the host's next wait (HostEnded{UserQuit}); `signals`
// must outlive the host.
std::unique_ptr<Host> make_sdl_host(host_common::SignalWatch& signals, std::string& error);

}  // namespace wordpal
