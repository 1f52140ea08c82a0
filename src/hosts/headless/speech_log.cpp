/*
 * Keeps a queue of utterances that have been asked for but not yet written, each with a start and
 * an end reckoned from clip lengths, and writes their lines once time passes them or an event cuts
 * them. say, note, switching the sound off and finish each settle the queue first, so lines come
 * out in the order the utterances were asked for.
 */
#include "speech_log.h"

#include <algorithm>

#include "headless_host.h"

namespace wordpal {

SpeechLog::SpeechLog(ClipLength clip_length) : clip_length_(std::move(clip_length)) {}

// Works from the front: with no cause it stops at the first utterance still sounding or waiting,
// since end times never decrease along the queue. One started at 1.000 s and cut at 1.250 s reads
// "cut by note after 250 ms".
void SpeechLog::settle(int64_t now_us, std::optional<std::string_view> cause) {
  while (!queue_.empty()) {
    const Queued& q = queue_.front();
    std::string line = clock_text(q.asked_us) + " " + q.name;
    if (!q.has_clip) {
      line += " silent (no clip)";
    } else if (!q.decodes) {
      line += " silent (clip does not decode)";
    } else if (now_us >= q.end_us) {
      line += " played";
    } else if (!cause) {
      return;  // still playing, or waiting its turn
    } else if (now_us >= q.start_us) {
      line += " cut by " + std::string(*cause) + " after " +
              std::to_string((now_us - q.start_us) / 1000) + " ms";
    } else {
      line += " cut by " + std::string(*cause) + " before it began";
    }
    lines_.push_back(std::move(line));
    queue_.pop_front();
  }
}

void SpeechLog::say(int64_t now_us, std::string_view name) {
  // When the new utterance follows, only finished ones are written; otherwise everything queued is
  // cut as "newer".
  if (order_.next_follows()) {
    settle(now_us, std::nullopt);
  } else {
    settle(now_us, "newer");
  }
  if (!sound_on_) {
    lines_.push_back(clock_text(now_us) + " " + std::string(name) + " silent (sound off)");
    return;
  }
  // One with no clip, or one that does not decode, takes no time, but keeps its place in the lines' order.
  const std::optional<ClipSound> sound = clip_length_ ? clip_length_(name) : std::nullopt;
  const std::optional<int64_t> length = sound ? sound->length_us : std::nullopt;
  // Starts when the last queued utterance ends, or now if that is earlier: now 2 s, last end 3.5 s
  // and length 1 s give 3.5 s to 4.5 s.
  const int64_t start = queue_.empty() ? now_us : std::max(now_us, queue_.back().end_us);
  queue_.push_back(Queued{now_us, start, start + length.value_or(0), std::string(name),
                          sound.has_value(), length.has_value()});
}

void SpeechLog::key_read() { order_.key_read(); }

void SpeechLog::note(int64_t now_us) { settle(now_us, "note"); }

void SpeechLog::sound_switched(int64_t now_us, bool on) {
  if (!on) settle(now_us, "sound off");
  sound_on_ = on;
}

void SpeechLog::finish(int64_t now_us, int64_t linger_us) {
  int64_t end = now_us;
  // The end is now plus the linger, but no later than the last queued end and never before now.
  if (!queue_.empty()) end = std::max(now_us, std::min(now_us + linger_us, queue_.back().end_us));
  settle(end, "end");
}

}  // namespace wordpal
