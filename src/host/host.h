#pragma once
// The contract between the modelled PC and whatever runs it: a window, a
// terminal test, later a browser. A host supplies only what differs from one
// place to another: time passing, input events, sound and showing pixels.
// Everything PC-like (video memory, the key ring, DOS time, drives) stays in
// pc::Pc, modelled once.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "utterance_texts.h"  // Saying

namespace wordpal::pc {
class Video;
class Keyboard;
}  // namespace wordpal::pc

namespace wordpal {

// The longest a host with a voice keeps its window open after the program
// ended itself, for "Goodbye" to be heard out.
constexpr int64_t kFarewellLingerUs = 1'500'000;

// Why a host ended the run.
enum class HostEndReason {
  UserQuit,      // the window was closed, or the process interrupted
  ScriptRanOut,  // a scripted host had no keys left when the program waited
};

// The one way a host ends a run: thrown from any of its waits, it unwinds
// through the program (which never catches it) to ProgramRun::run(). The
// program's own ends return instead.
struct HostEnded {
  HostEndReason reason;
};

// The things the program asks of the PC that a host may keep a record of.
namespace trace {
struct VideoMode {
  uint8_t mode;
};
// Both colour values as they stand once the palette is set.
struct Colours {
  uint8_t background;
  uint8_t palette;
};
// A note as it starts; the screen at that moment is the host's to look at.
struct Tone {
  uint16_t frequency;  // as the program asked
  uint16_t divisor;    // as programmed into the timer
  uint16_t units;      // of 10 ms
};
// A keystroke taken from the ring by a DOS read.
struct KeyRead {
  uint8_t ascii;
  uint8_t scan;
};
struct FileOpen {
  std::string name;  // as the program asked
  char drive;        // 'A', 'B' or 'C': the default drive it was looked for on
  bool found;
};
// The Print Screen vector set: at the BIOS routine, or off.
struct PrintScreen {
  bool bios;
};
}  // namespace trace

using TraceEvent = std::variant<trace::VideoMode, trace::Colours, trace::Tone, trace::KeyRead,
                                trace::FileOpen, trace::PrintScreen>;

class Host {
 public:
  virtual ~Host() = default;

  // Called once by pc::Pc before anything else: the screen to show and the
  // key ring to fill. Both outlive the host's use of them.
  virtual void attach(const pc::Video& video, pc::Keyboard& keyboard) = 0;

  // The time of day the program sees, in microseconds since midnight. May
  // run past one day; the PC model wraps it.
  virtual int64_t time_of_day_us() = 0;

  // The program spent `us` of its own time working (one clock reading costs
  // 1 ms). Never sleeps: the headless host moves its virtual clock, a real
  // host adds the amount to the time of day it reports.
  virtual void spend(int64_t us) = 0;

  // One poll of the keyboard: deliver input that is waiting into the key ring
  // without waiting for more. The poll costs `us` of the program's time; a
  // real host may sleep for such costs in batches, but returns as soon as
  // input arrives. Never spins.
  virtual void poll_input(int64_t us) = 0;

  // Blocks until the key ring holds at least one keystroke, showing the screen
  // as it stands. Never spins. May throw HostEnded.
  virtual void wait_for_key() = 0;

  // Sounds a note: `frequency` as the program asked, `divisor` as programmed
  // into the timer (pitch = 1193180 / divisor), for `units` of 10 ms. Shows
  // the screen as the note starts and returns when the note is over. A pitch
  // above hearing is silence of the same length. Keys typed meanwhile go into
  // the key ring. May throw HostEnded.
  virtual void tone(uint16_t frequency, uint16_t divisor, uint16_t units) = 0;

  // A record of what the program asked of the PC. Most hosts ignore it.
  virtual void trace(const TraceEvent&) {}

  // The program would say `text` aloud now: `name` is its clip in the voice
  // bank ("word-candle", "sentence-candle", "question-candle",
  // "answer-candle", "menu-1" to "menu-4", "menu-door", "goodbye",
  // "try-again"). Never waits and never moves the program's time; a host
  // without a voice does nothing. One asked for after a key was read
  // replaces the one playing, one asked for with no key read since the last
  // follows it; the next note cuts it. `part` says whether it is the prompt
  // (what the child is asked or shown now), which a host keeps to say again
  // when the child asks to hear it (see Saying).
  virtual void say(std::string_view /*name*/, std::string_view /*text*/, Saying /*part*/) {}

  // The program would say its prompt again now, as the host keeps it from
  // the utterances marked Saying::Prompt and Saying::PromptGoesOn, each
  // part as `say` would. Never waits; nothing when no prompt was said yet.
  virtual void say_prompt_again() {}

  // The program has ended itself (the door): a host with a voice may keep
  // its window until the last utterance ("Goodbye") is heard, for at most
  // kFarewellLingerUs, while a close or a signal still ends it at once.
  // Never called when the host ended the run.
  virtual void program_ended() {}

  // What a screen reader would tell a child who cannot see the screen at
  // this moment, beyond what the program says aloud: an option shown as a
  // picture ("Picture: cake"), a right or a wrong answer. Never spoken, never
  // waits, never moves the program's time; only the page passes it on (its
  // live region).
  virtual void announce(std::string_view /*text*/) {}

  // The program's own sound switch (Alt-S) now stands at `on`. Only a
  // notice, for a host that shows it; never waits.
  virtual void sound_switched(bool /*on*/) {}
};

}  // namespace wordpal
