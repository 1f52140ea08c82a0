#pragma once
// The output named "sdl": the mixer through SDL's audio device, whose
// callback takes it a buffer at a time. The timeline is the count of samples
// the device has taken, so a tune keeps its exact length and the picture
// keeps pace with what is heard. While the device is closed (idle, or it
// would not open again) the same timeline runs on the steady clock, silently,
// and so it does while an open device takes nothing for a fifth of a second
// (SDL's PulseAudio driver waits on a stopped server): no call of the
// program's waits on the device, and a signal is acted on at once.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "mixer.h"
#include "note_placement.h"
#include "sound_output.h"
#include "taken_clock.h"

namespace wordpal::sdl {

class SdlAudioOutput final : public host_common::SoundOutput {
 public:
  // Opens the audio device, asking for 48 kHz signed 16-bit mono;
  // nullptr, with the reason, when there is none (or only SDL's dummy
  // driver). `wake_event` is the SDL event type pushed when a wait set by
  // wake_at() is over. `skip_pulse`: SDL's own PulseAudio driver is not
  // tried (the server has already failed to answer ours).
  static std::unique_ptr<SdlAudioOutput> open(Uint32 wake_event, bool skip_pulse,
                                              std::string& reason);
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  ~SdlAudioOutput() override;

  std::string name() const override { return "sdl"; }
  bool silent() const override { return device_ == 0 && !resting_; }
  // A recorder such as SDL's disk driver is never closed while idle, so
  // its file keeps the whole run.
  int ms_until_idle() const override;
  void close_if_idle() override;
  Placement play(double pitch_hz, int64_t samples) override;
  int64_t release_point(int64_t end) const override;
  int64_t now() const override;
  void wake_at(int64_t position) override;
  int64_t say(const host_common::Utterance& utterance, int64_t at) override;
  void cut_voice(int64_t at) override;
  bool voice_sounding() const override;
  void set_levels(host_common::MixLevels levels) override;

 private:
  explicit SdlAudioOutput(Uint32 wake_event);
  static void SDLCALL fill(void* self, Uint8* stream, int len);
  bool open_device(int64_t at, std::string& reason);
  // Opens the device again after an idle close.
  void wake_up();
  host_common::PlacementRules rules() const;
  // Whether the device has taken nothing for longer than the limit; closing
  // it then would wait for its thread, held up in the driver.
  bool stalled() const;

  SDL_AudioDeviceID device_ = 0;
  bool resting_ = false;   // closed while idle, to be opened again
  bool recorder_ = false;  // SDL's disk driver: never closed while idle
  int buffer_samples_ = 0;
  Uint32 wake_event_;
  host_common::Mixer mixer_{kSampleRate};
  host_common::MixLevels levels_;
  host_common::NotePlacement placement_;
  std::atomic<int64_t> played_{0};
  // The timeline while the device is open: what it has taken, or the
  // steady clock while it takes nothing (fill() runs on SDL's thread).
  mutable std::mutex clock_mutex_;
  host_common::TakenClock taken_clock_;
  std::atomic<int64_t> wake_at_{INT64_MAX};
  std::atomic<bool> realtime_asked_{false};  // by the device's thread, at its first fill
  // While closed: where the timeline stood at the close, and when.
  int64_t closed_at_ = 0;
  std::chrono::steady_clock::time_point closed_since_ = std::chrono::steady_clock::now();
};

}  // namespace wordpal::sdl
