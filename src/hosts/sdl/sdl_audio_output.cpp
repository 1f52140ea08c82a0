#include "sdl_audio_output.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "quiet_stderr.h"
#include "realtime_thread.h"
#include "silent_output.h"
#include "voice_start.h"

namespace wordpal::sdl {

using host_common::QuietStderr;
using host_common::SoundOutput;

namespace {

// How long the device may take nothing before the timeline runs on without
// it: more than any late wake-up of SDL's thread on a loaded machine, little
// enough that the program's pace barely notices a stopped server.
constexpr int64_t kStallSamples = SoundOutput::kSampleRate / 5;

int64_t steady_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// SDL's audio drivers to try, in SDL's order, leaving out its PulseAudio one
// when the server did not answer ours: it would wait for the same server.
bool init_audio(bool skip_pulse, std::string& reason) {
  if (!skip_pulse || SDL_getenv("SDL_AUDIODRIVER") != nullptr) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    reason = SDL_GetError();
    return false;
  }
  reason = "no audio driver";
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* driver = SDL_GetAudioDriver(i);
    if (std::strcmp(driver, "pulseaudio") == 0 || std::strcmp(driver, "pipewire") == 0 ||
        std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
      continue;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    if (started) return true;
    reason = std::string(driver) + ": " + SDL_GetError();
  }
  return false;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(Uint32 wake_event)
    : wake_event_(wake_event),
      placement_(rules(), [this] { return now(); }),
      taken_clock_(kSampleRate, kStallSamples) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(Uint32 wake_event, bool skip_pulse,
                                                     std::string& reason) {
  QuietStderr quiet;
  if (!init_audio(skip_pulse, reason)) return nullptr;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    reason = "SDL's dummy audio driver";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(wake_event));
  output->recorder_ = driver && std::strcmp(driver, "disk") == 0;
  if (!output->open_device(0, reason)) {
    // Nothing to play on: stop SDL's watch for sound cards coming and going.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  output->placement_.set_rules(output->rules());
  return output;
}

host_common::PlacementRules SdlAudioOutput::rules() const {
  if (device_ == 0) return host_common::SilentOutput::rules();
  host_common::PlacementRules rules;
  rules.timeline = host_common::Timeline::Queued;
  // Two buffers ahead: the card asks for the buffer holding the end one
  // buffer's time after the caller wakes, by which time the next note is in.
  rules.release = 2 * static_cast<int64_t>(buffer_samples_);
  return rules;
}

bool SdlAudioOutput::open_device(int64_t at, std::string& reason) {
  mixer_ = host_common::Mixer(kSampleRate);
  mixer_.set_levels(levels_);
  mixer_.restart_at(at);
  played_.store(at);
  wake_at_.store(INT64_MAX);
  realtime_asked_.store(false);  // a device opened again has a thread of its own
  {
    std::lock_guard lock(clock_mutex_);
    taken_clock_.restart(at, steady_us());
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  // SDL's PulseAudio driver asks the server to hold one buffer and no more:
  // at 512 samples (11 ms), less than a busy machine's delay in waking SDL's
  // thread, the server ran dry and played gaps in the middle of words. At
  // 2048 (43 ms) it rarely does; the picture keeps pace with what the device
  // takes, and the next note is placed two buffers ahead (rules()).
  want.samples = 2048;
  want.callback = &SdlAudioOutput::fill;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    reason = SDL_GetError();
    return false;
  }
  buffer_samples_ = got.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int SdlAudioOutput::ms_until_idle() const {
  if (device_ == 0 || recorder_) return -1;
  SDL_LockAudioDevice(device_);
  // After the last sound, the voice's included.
  const int64_t idle_at =
      std::max(mixer_.scheduled_end(), mixer_.voice_quiet_from()) + kIdleSamples;
  SDL_UnlockAudioDevice(device_);
  return static_cast<int>(std::max<int64_t>(0, idle_at - now()) * 1000 / kSampleRate) + 1;
}

bool SdlAudioOutput::stalled() const {
  std::lock_guard lock(clock_mutex_);
  return taken_clock_.stalled(steady_us());
}

void SdlAudioOutput::close_if_idle() {
  if (device_ == 0 || recorder_ || ms_until_idle() > 1 || stalled()) return;
  closed_at_ = now();
  closed_since_ = std::chrono::steady_clock::now();
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  resting_ = true;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0 && !resting_) return;
  // A device held up in its driver (its server stopped) is left open:
  // closing it would wait for SDL's thread until the server goes on. The
  // process is ending; VideoLibrary leaves SDL's audio alone too.
  if (device_ != 0 && stalled()) return;
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudioOutput::fill(void* self, Uint8* stream, int len) {
  auto& out = *static_cast<SdlAudioOutput*>(self);
  // SDL's own thread calls this and feeds the server: on a busy machine
  // even its raised priority lets it wake too late for the server's short
  // buffer, and the server plays a gap. Real-time, as our PulseAudio
  // output's thread, where the limits allow (once for each thread SDL starts).
  if (!out.realtime_asked_.exchange(true)) make_thread_realtime();
  const int64_t now_us = steady_us();
  int64_t from = 0;
  {
    std::lock_guard lock(out.clock_mutex_);
    from = out.taken_clock_.resume_from(now_us);
  }
  // After a stall the timeline has run on: what it passed is not played late.
  if (from > out.mixer_.position()) out.mixer_.advance_to(from);
  out.mixer_.render(std::span(reinterpret_cast<int16_t*>(stream),
                              static_cast<std::size_t>(len) / sizeof(int16_t)));
  const int64_t played = out.mixer_.position();
  out.played_.store(played);
  {
    std::lock_guard lock(out.clock_mutex_);
    out.taken_clock_.took(played, now_us);
  }
  if (played >= out.wake_at_.load()) {
    out.wake_at_.store(INT64_MAX);
    SDL_Event event{};
    event.type = out.wake_event_;
    SDL_PushEvent(&event);
  }
}

int64_t SdlAudioOutput::now() const {
  if (device_ != 0) {
    std::lock_guard lock(clock_mutex_);
    return taken_clock_.at(steady_us());
  }
  return closed_at_ + host_common::samples_since(closed_since_, kSampleRate);
}

void SdlAudioOutput::wake_up() {
  if (!resting_) return;
  std::string reason;
  QuietStderr quiet;
  resting_ = false;
  // The timeline runs on from where the steady clock has brought it.
  if (!open_device(now(), reason)) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // go on silently
  placement_.set_rules(rules());
}

SdlAudioOutput::Placement SdlAudioOutput::play(double pitch_hz, int64_t samples) {
  wake_up();
  if (device_ == 0) {
    const auto placed = placement_.place(samples);
    return {placed.start, placed.end};
  }
  SDL_LockAudioDevice(device_);
  // The card has taken samples up to its position; the note goes right
  // after the last one if that is still to come, else with the next buffer.
  const auto placed = placement_.place(samples, std::max(mixer_.position(), now()));
  mixer_.schedule_note(placed.start, placed.end, pitch_hz);
  SDL_UnlockAudioDevice(device_);
  return {placed.start, placed.end};
}

int64_t SdlAudioOutput::release_point(int64_t end) const { return placement_.release_point(end); }

void SdlAudioOutput::wake_at(int64_t position) {
  if (device_ != 0) wake_at_.store(position);
}

int64_t SdlAudioOutput::say(const host_common::Utterance& utterance, int64_t at) {
  wake_up();
  if (device_ == 0) return at + host_common::utterance_length(utterance, kSampleRate);
  SDL_LockAudioDevice(device_);
  // Not before what the device has taken; one that starts late starts with
  // its leading silence shortened.
  const auto start = host_common::start_voice(utterance, at, std::max(mixer_.position(), now()),
                                              mixer_.voice_quiet_from());
  mixer_.say(start.utterance, start.at);
  SDL_UnlockAudioDevice(device_);
  return start.at + host_common::utterance_length(start.utterance, kSampleRate);
}

void SdlAudioOutput::cut_voice(int64_t at) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_.cut_voice(at);
  SDL_UnlockAudioDevice(device_);
}

bool SdlAudioOutput::voice_sounding() const {
  if (device_ == 0) return false;
  SDL_LockAudioDevice(device_);
  const bool sounding = mixer_.voice_sounding(now());
  SDL_UnlockAudioDevice(device_);
  return sounding;
}

void SdlAudioOutput::set_levels(host_common::MixLevels levels) {
  levels_ = levels;
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_.set_levels(levels);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace wordpal::sdl
