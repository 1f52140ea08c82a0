#pragma once
// The desktop host: a window, the speaker through the sound card, the real
// keyboard and the real time of day.

#include <memory>
#include <string>

#include "host.h"

namespace wordpal {

// Opens the window (titled "WordPal") and the audio device. On failure
// (no display to open a window on) returns nullptr and says why in `error`,
// one line. Without an audio device it runs silently and says so once on
// standard error.
std::unique_ptr<Host> make_sdl_host(std::string& error);

}  // namespace wordpal
