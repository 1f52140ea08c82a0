#include "speaker_output.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "quiet_stderr.h"

namespace wordpal::sdl {

using host_common::QuietStderr;
namespace {

constexpr int kFadeSamples = SpeakerOutput::kSampleRate / 1000;  // 1 ms
// A program that comes back late for its next note by less than this still
// gets it joined to the last one on the silent timeline.
constexpr int64_t kSilentJoinSamples = SpeakerOutput::kSampleRate / 20;

}  // namespace

SpeakerOutput::SpeakerOutput(Uint32 wake_event, std::string& silent_reason)
    : wake_event_(wake_event) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silent_reason = std::string("no sound: ") + SDL_GetError();
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    silent_reason = "no sound: SDL's dummy audio driver";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  recorder_ = driver && std::strcmp(driver, "disk") == 0;
  if (!open_device(silent_reason)) {
    // Nothing to play on: stop SDL's watch for sound cards coming and going.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SpeakerOutput::open_device(std::string& reason) {
  voice_ = std::make_unique<SpeakerVoice>(kSampleRate, kFadeSamples);
  played_.store(0);
  wake_at_.store(INT64_MAX);
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 11 ms: small enough to keep the picture in step
  want.callback = &SpeakerOutput::fill;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    reason = std::string("no sound: ") + SDL_GetError();
    voice_.reset();
    return false;
  }
  buffer_samples_ = got.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int SpeakerOutput::ms_until_idle() const {
  if (device_ == 0 || recorder_) return -1;
  SDL_LockAudioDevice(device_);
  const int64_t idle_at = voice_->scheduled_end() + kIdleSamples;
  SDL_UnlockAudioDevice(device_);
  return static_cast<int>(std::max<int64_t>(0, idle_at - played_.load()) * 1000 / kSampleRate) + 1;
}

void SpeakerOutput::close_if_idle() {
  if (device_ == 0 || recorder_ || ms_until_idle() > 1) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  resting_ = true;
}

SpeakerOutput::~SpeakerOutput() {
  if (device_ == 0 && !resting_) return;
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SpeakerOutput::fill(void* self, Uint8* stream, int len) {
  auto& out = *static_cast<SpeakerOutput*>(self);
  out.voice_->render(std::span(reinterpret_cast<int16_t*>(stream),
                               static_cast<std::size_t>(len) / sizeof(int16_t)));
  const int64_t played = out.voice_->position();
  out.played_.store(played);
  if (played >= out.wake_at_.load()) {
    out.wake_at_.store(INT64_MAX);
    SDL_Event event{};
    event.type = out.wake_event_;
    SDL_PushEvent(&event);
  }
}

int64_t SpeakerOutput::now() const {
  if (device_ != 0) return played_.load();
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kSampleRate /
         1'000'000;
}

SpeakerSink::Placement SpeakerOutput::play(double pitch_hz, int64_t samples) {
  if (resting_) {
    std::string reason;
    QuietStderr quiet;
    resting_ = false;
    if (!open_device(reason)) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // go on silently
  }
  const int64_t at = now();
  if (device_ == 0) {
    const int64_t start = at - silent_end_ < kSilentJoinSamples ? silent_end_ : at;
    silent_end_ = start + samples;
    return {start, silent_end_};
  }
  SDL_LockAudioDevice(device_);
  // The card has taken samples up to `at`; the note goes right after the
  // last one if that is still to come, else it starts with the next buffer.
  const int64_t start = std::max(voice_->scheduled_end(), voice_->position());
  voice_->schedule(start, start + samples, pitch_hz);
  const int64_t end = voice_->scheduled_end();
  SDL_UnlockAudioDevice(device_);
  return {start, end};
}

int64_t SpeakerOutput::release_point(int64_t end) const {
  // Two buffers ahead: the card asks for the buffer holding the end one
  // buffer's time after the caller wakes, by which time the next note is in.
  return device_ != 0 ? end - 2 * static_cast<int64_t>(buffer_samples_) : end;
}

void SpeakerOutput::wake_at(int64_t position) {
  if (device_ != 0) wake_at_.store(position);
}

}  // namespace wordpal::sdl
