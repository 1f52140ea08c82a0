#pragma once
// The few things the web host asks of its page, written in JavaScript
// (web/page_bridge.js). The waits suspend the program (Asyncify) and
// give the browser back its thread until they are over; none spins.

#include <cstdint>

// What wp_sound_clock returns.
enum : int {
  kSoundCardClock = 1,
  kPageWasHidden = 2,
};

extern "C" {

// Shows a frame: `rgba` holds width x height pixels, four bytes each. It is
// painted once the sound card's clock reaches `due_us` (the notes placed
// before it are heard), at once when that is 0 or past.
void wp_present(const uint8_t* rgba, int width, int height, double due_us);
// The next key the page has queued: its KeyboardEvent.code is written into
// `code` (NUL-terminated), the page's clock at the moment it came (as
// wp_wall_clock_us reads it) into `at_us`, and its modifier bits returned;
// -1 when none. A switch's own moves come as the codes "switch-down",
// "switch-up" and "switch-second" (see switch_scan.h).
int wp_next_key(char* code, int code_size, double* at_us);
// The local time of day in microseconds: read once, then carried on by the
// page's steady clock, so it never jumps back.
double wp_wall_clock_us();

// Waits `ms` milliseconds, ended early by a key; while the tab is hidden the
// wait lasts until it is back in view.
void wp_sleep(int ms);
// Waits until the page holds a key (while the tab is hidden: and it is back).
void wp_wait_key();
// Readies the sound for a note (a hidden tab waits until it is back, a sound
// card let go when idle is woken) and returns which clock the note goes on:
// kSoundCardClock set for the sound card's, else the page's own, with
// kPageWasHidden when the tab was hidden since the last note. `now_us` is
// that clock's reading now.
int wp_sound_clock(double* now_us);
// Plays a note from `start_us` to `end_us` on that clock (`audio` 1: the sound
// card's) and returns when it reads `release_us` (page_notes.h). Divisor 0 is
// 65536; `frequency` is recorded with it.
void wp_play_tone(int frequency, int divisor, int units, double start_us, double end_us,
                  double release_us, int audio);

// The key named `code` (a KeyboardEvent.code) goes into the key ring now,
// for the page's tests: a switch's moves become such keys too.
void wp_key_given(const char* code);

// The run is at a key wait (1) or going on (0), for the page and its tests.
void wp_waiting(int waiting);
// A queued key is about to reach the program at this moment; the screen it
// answers has just been shown.
void wp_moment();
// The program ended with `status`; `text` is what its text screen holds.
void wp_ended(int status, const char* text);

// The page's command line was refused: `message` is the parser's, for the
// start screen.
void wp_refused(const char* message);
// The program would say `text` now (clip `name` of the voice bank): the page
// shows it to a screen reader and, with its Voice on, plays the clip. It
// `follows` (1) the one before when the program read no key since, and waits
// its turn; else (0) it replaces whatever is playing.
void wp_say(const char* name, const char* text, int follows);
// What a screen reader would be told now, never said aloud (Host::announce):
// the page's live region shows it.
void wp_announce(const char* text);
// The program's own sound switch now stands at `on`: the Sound button shows it.
void wp_sound_switched(int on);
// Whether the page's voice is heard now (1: Voice on and loaded, Sound on):
// only then do the switches offer "hear it again".
int wp_voice_heard();
// Scanning rests on "hear it again" (1) or has moved on (0): the page lights
// its ear button meanwhile.
void wp_hear_again_rest(int on);
}
