#pragma once
// What a headless run would have said aloud, for speech.txt: each utterance
// with the virtual time it was asked for, its clip's name, and how it ended,
// reckoned from the clip's length as a real host would play it:
//   TIME NAME played                    heard to its end
//   TIME NAME cut by CAUSE after MS     cut while it sounded
//   TIME NAME cut by CAUSE before it began   cut while it waited its turn
//   TIME NAME silent (sound off)        asked for while the sound was off
//   TIME NAME silent (no clip)          the bank has no such clip
//   TIME NAME silent (clip does not decode)   it has, but a host could not play it
// A prompt said again (after a stray key's beep, after "Try again", or at
// the script's `again`) is written as any utterance is, under its own name.
// CAUSE: "note" (a note of the speaker began, a rest too), "newer" (the program asked for
// another one after reading a key), "sound off" (Alt-S), "end" (the run
// ended). TIME as in trace.txt ("HH:MM:SS.uuuuuu"), MS whole milliseconds.
//
// Utterances asked for with no key read between them (activity 4's sentence
// and its question) follow one another; one asked for after a key replaces
// whatever is playing or waiting.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utterance_order.h"

namespace wordpal {

// What saying a clip plays: its playing time in microseconds, or no time when
// the clip does not decode.
struct ClipSound {
  std::optional<int64_t> length_us;
};
// The clip's sound, or nothing when there is no clip.
using ClipLength = std::function<std::optional<ClipSound>(std::string_view name)>;

class SpeechLog {
 public:
  explicit SpeechLog(ClipLength clip_length);

  // The program asks for `name` at `now_us`.
  void say(int64_t now_us, std::string_view name);
  // The program read a key: the next utterance replaces, not follows.
  void key_read();
  // A note of the speaker (or a rest) starts at `now_us`.
  void note(int64_t now_us);
  // The program's sound switch stands at `on` from `now_us`.
  void sound_switched(int64_t now_us, bool on);
  // The run is over at `now_us`: the utterances left are settled. With a
  // `linger_us` (the window kept for "Goodbye") they may sound on that much
  // longer before the end cuts them.
  void finish(int64_t now_us, int64_t linger_us = 0);

  // One line per utterance settled so far, in the order asked.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  struct Queued {
    int64_t asked_us;
    int64_t start_us;
    int64_t end_us;
    std::string name;
    bool has_clip;
    bool decodes;
  };
  // Writes the lines of the utterances over by `now_us` (all of them when
  // `cause` is given, the rest cut by it).
  void settle(int64_t now_us, std::optional<std::string_view> cause);

  ClipLength clip_length_;
  bool sound_on_ = true;
  host_common::UtteranceOrder order_;  // follows or replaces
  std::deque<Queued> queue_;           // playing first, then those waiting their turn
  std::vector<std::string> lines_;
};

}  // namespace wordpal
