#pragma once
// The speaker on the sound card, and the clock that times every note. With a
// sound card the clock is the count of samples the card has taken, so a tune
// keeps its exact length and the picture keeps pace with what is heard.
// Without one the same timeline runs on the system's steady clock, silently.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "speaker_sink.h"
#include "speaker_voice.h"

namespace wordpal::sdl {

using host_common::SpeakerSink;
using host_common::SpeakerVoice;

class SpeakerOutput final : public SpeakerSink {
 public:

  // Opens the sound card, asking for 48 kHz signed 16-bit mono. `wake_event`
  // is the SDL event type pushed when a wait set by wake_at() is over. When
  // there is no card (or only SDL's dummy driver), `silent_reason` says why.
  SpeakerOutput(Uint32 wake_event, std::string& silent_reason);
  SpeakerOutput(const SpeakerOutput&) = delete;
  SpeakerOutput& operator=(const SpeakerOutput&) = delete;
  ~SpeakerOutput() override;

  bool silent() const override { return device_ == 0 && !resting_; }

  // A recorder such as SDL's disk driver is never closed while idle, so
  // its file keeps the whole run.
  // Milliseconds until close_if_idle() would close the card; -1 if never.
  int ms_until_idle() const override;
  void close_if_idle() override;

  // Places a note of `samples` after the last one when the card is still
  // playing it, else at once; `pitch_hz` 0 is silence. Returns its end.
  Placement play(double pitch_hz, int64_t samples) override;

  // When the caller may return from a note ending at `end`: early enough
  // that the next note can be placed before the card reaches the end.
  int64_t release_point(int64_t end) const override;

  // The timeline's position in samples.
  int64_t now() const override;
  // Push `wake_event` once now() reaches `position`.
  void wake_at(int64_t position) override;

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int len);
  bool open_device(std::string& reason);

  SDL_AudioDeviceID device_ = 0;
  bool resting_ = false;   // closed while idle, to be opened again
  bool recorder_ = false;  // SDL's disk driver: never closed while idle
  int buffer_samples_ = 0;
  Uint32 wake_event_;
  std::unique_ptr<SpeakerVoice> voice_;
  std::atomic<int64_t> played_{0};
  std::atomic<int64_t> wake_at_{INT64_MAX};
  // Silent timeline.
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int64_t silent_end_ = 0;
};

}  // namespace wordpal::sdl
