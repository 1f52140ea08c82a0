#pragma once
// The contract between the modelled PC and whatever runs it: a window, a
// terminal test, later a browser. A host supplies only what differs from one
// place to another: time passing, input events, sound and showing pixels.
// Everything PC-like (video memory, the key ring, DOS time, drives) stays in
// pc::Pc, modelled once.

#include <cstdint>
#include <string>

namespace wordpal::pc {
class Video;
class Keyboard;
}  // namespace wordpal::pc

namespace wordpal {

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

// One thing the program asked of the PC, for hosts that keep a record.
struct TraceEvent {
  enum class Kind { VideoMode, Colours, Tone, KeyRead, FileOpen, PrintScreen };
  Kind kind;
  // VideoMode: a = mode. Colours: a = background, b = palette.
  // Tone: a = frequency asked, b = divisor, c = duration units, crc = CRC-32 of
  // video memory as the note starts. KeyRead: a = character code, b = scan
  // code of the keystroke taken from the ring.
  // FileOpen: text = name asked, drive = 'A'/'B'/'C', found. PrintScreen:
  // found = true when the vector points at the BIOS routine.
  int a = 0, b = 0, c = 0;
  uint32_t crc = 0;
  std::string text;
  char drive = 0;
  bool found = false;
};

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
};

}  // namespace wordpal
