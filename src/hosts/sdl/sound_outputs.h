#pragma once
// The desktop's sound outputs by name: the one table that `--sound NAME` and
// WORDPAL_SOUND choose from.
//   pulse  a PulseAudio (or PipeWire) server, through its client library
//          (only in a build with libpulse)
//   sdl    SDL's audio device
//   none   nothing heard; the same pace on the local clock
// Unnamed, the first of pulse and sdl that plays is taken (sdl alone when
// SDL_AUDIODRIVER asks for an SDL driver), else none, said in one line.

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound_output.h"

namespace wordpal::sdl {

// The names in the table, in the order the default tries them.
std::vector<std::string_view> sound_output_names();
// "pulse, sdl, none": for messages.
std::string sound_output_list();
bool is_sound_output(std::string_view name);

// Choosing and opening the output: begun when the window opens, so that a
// server's stream is playing by the first note; finished when it is needed.
class SoundChoice {
 public:
  // `asked`: a name from the table, or empty for the default. `wake_event`:
  // the SDL event an output pushes for wake_at().
  SoundChoice(std::string asked, Uint32 wake_event);
  ~SoundChoice();
  SoundChoice(const SoundChoice&) = delete;
  SoundChoice& operator=(const SoundChoice&) = delete;

  // Whether an output was asked for by name.
  bool asked() const { return !asked_.empty(); }

  // The output, waiting for it as long as start-up may. The asked output, or
  // nullptr with `message` saying why it cannot play; by default the first
  // that plays, else none, with `message` naming each output tried and its
  // reason (empty when one plays).
  std::unique_ptr<host_common::SoundOutput> finish(std::string& message);

 private:
  std::string asked_;
  Uint32 wake_event_;
  struct Pending;
  std::unique_ptr<Pending> pending_;  // a server's connection under way
};

}  // namespace wordpal::sdl
