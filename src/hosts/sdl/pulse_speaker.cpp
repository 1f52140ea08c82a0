#include "pulse_speaker.h"

#include <algorithm>
#include <cstdio>

namespace wordpal::sdl {

using host_common::SquareWave;
namespace {

constexpr int kFadeSamples = SpeakerSink::kSampleRate / 1000;  // 1 ms
// What the server holds ahead of what is heard: enough to ride out a sound
// thread that wakes late on a loaded machine. The buffer is topped up on a
// timer, not only when the server asks: the client library counts notes
// written over the buffer as fresh data and would ask for too little.
constexpr pa_usec_t kBufferUs = 200'000;
constexpr int64_t kDepthSamples = SpeakerSink::kSampleRate * 400 / 1000;
constexpr pa_usec_t kTopUpUs = 25'000;
// How far ahead of what is heard a note is written: the time for the write
// to reach the server and the server to take back what it had mixed.
constexpr int64_t kLeadSamples = SpeakerSink::kSampleRate * 8 / 1000;
// The caller comes back for its next note this long before the last one
// ends, so that a late wake-up on a busy machine still joins the two.
constexpr int64_t kReleaseSamples = SpeakerSink::kSampleRate * 250 / 1000;
// More room for the first note in a stream, whose place rests on the first
// reports of where the stream is.
constexpr int64_t kSettleSamples = SpeakerSink::kSampleRate * 10 / 1000;
// The end of a note that a following note can still change: its fade-out
// and the band limit's ring.
constexpr int64_t kGuardSamples = kFadeSamples + 2 * SquareWave::kHalfWidth + 64;

constexpr pa_sample_spec kSpec{PA_SAMPLE_S16NE, SpeakerSink::kSampleRate, 1};

// Holds the main loop's lock for a scope.
class Locked {
 public:
  explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~Locked() { pa_threaded_mainloop_unlock(loop_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

std::unique_ptr<SpeakerVoice> fresh_voice(int64_t at) {
  auto voice = std::make_unique<SpeakerVoice>(SpeakerSink::kSampleRate, kFadeSamples);
  voice->restart_at(at);
  return voice;
}

}  // namespace

std::unique_ptr<PulseSpeaker> PulseSpeaker::start() {
  std::unique_ptr<PulseSpeaker> speaker(new PulseSpeaker());
  speaker->loop_ = pa_threaded_mainloop_new();
  if (!speaker->loop_) return nullptr;
  speaker->context_ = pa_context_new(pa_threaded_mainloop_get_api(speaker->loop_), "WordPal");
  if (!speaker->context_) return nullptr;
  pa_context_set_state_callback(speaker->context_, &PulseSpeaker::on_context_state, speaker.get());
  if (pa_context_connect(speaker->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(speaker->loop_) < 0) {
    return nullptr;
  }
  return speaker;
}

bool PulseSpeaker::ready(std::string& reason) {
  Locked lock(loop_);
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (!PA_CONTEXT_IS_GOOD(state)) {
      reason = std::string("no sound server: ") + pa_strerror(pa_context_errno(context_));
      return false;
    }
    if (state == PA_CONTEXT_READY && stream_ && pa_stream_get_state(stream_) != PA_STREAM_CREATING) {
      if (pa_stream_get_state(stream_) == PA_STREAM_READY) return true;
      reason = std::string("no sound stream: ") + pa_strerror(pa_context_errno(context_));
      return false;
    }
    pa_threaded_mainloop_wait(loop_);
  }
}

PulseSpeaker::~PulseSpeaker() {
  if (!loop_) return;
  {
    Locked lock(loop_);
    close_stream();
    if (context_) {
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

void PulseSpeaker::on_context_state(pa_context* context, void* self) {
  auto& speaker = *static_cast<PulseSpeaker*>(self);
  // The stream opens as soon as the server answers, so that it is playing
  // silence by the first note: the program's start does not wait for it.
  if (pa_context_get_state(context) == PA_CONTEXT_READY && !speaker.stream_) speaker.create_stream();
  pa_threaded_mainloop_signal(speaker.loop_, 0);
}

void PulseSpeaker::on_stream_state(pa_stream* stream, void* self) {
  auto& speaker = *static_cast<PulseSpeaker*>(self);
  if (pa_stream_get_state(stream) == PA_STREAM_READY && stream == speaker.stream_) {
    // The stream opens corked and starts with its buffer full of silence:
    // one that starts empty runs dry at once, and the server then plays the
    // first samples to come as they come, not at their places.
    speaker.write_until(kDepthSamples);
    pa_operation* uncork = pa_stream_cork(stream, 0, nullptr, nullptr);
    if (uncork) pa_operation_unref(uncork);
  }
  pa_threaded_mainloop_signal(speaker.loop_, 0);
}

void PulseSpeaker::on_writable(pa_stream*, size_t, void* self) {
  static_cast<PulseSpeaker*>(self)->top_up();
}

void PulseSpeaker::on_timer(pa_mainloop_api*, pa_time_event* event, const struct timeval*,
                            void* self) {
  static_cast<PulseSpeaker*>(self)->top_up();
  pa_context_rttime_restart(static_cast<PulseSpeaker*>(self)->context_, event,
                            pa_rtclock_now() + kTopUpUs);
}

void PulseSpeaker::top_up() {
  // Silence, or the rest of the last note, that a later note may still
  // write over.
  if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
    write_until(std::max(voice_->position(), now_locked() + kDepthSamples));
  }
}

bool PulseSpeaker::open_stream() {
  if (!create_stream()) return false;
  for (;;) {
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state == PA_STREAM_READY) return true;
    if (!PA_STREAM_IS_GOOD(state)) {
      close_stream();
      return false;
    }
    pa_threaded_mainloop_wait(loop_);
  }
}

bool PulseSpeaker::create_stream() {
  voice_ = fresh_voice(0);
  committed_voice_ = fresh_voice(0);
  committed_ = 0;
  last_end_ = 0;
  last_heard_ = 0;
  last_heard_at_ = {};
  stream_ = pa_stream_new(context_, "speaker", &kSpec, nullptr);
  if (!stream_) return false;
  pa_stream_set_state_callback(stream_, &PulseSpeaker::on_stream_state, this);
  pa_stream_set_write_callback(stream_, &PulseSpeaker::on_writable, this);
  timer_ = pa_context_rttime_new(context_, pa_rtclock_now() + kTopUpUs, &PulseSpeaker::on_timer, this);
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kBufferUs, &kSpec));
  attr.prebuf = 0;  // never held back after a late top-up: notes keep their places
  attr.minreq = static_cast<uint32_t>(-1);
  attr.fragsize = static_cast<uint32_t>(-1);
  const auto flags = static_cast<pa_stream_flags_t>(
      PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY |
      PA_STREAM_START_CORKED);
  if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
    close_stream();
    return false;
  }
  opened_ = true;
  return true;
}

void PulseSpeaker::close_stream() {
  if (timer_) {
    pa_threaded_mainloop_get_api(loop_)->time_free(timer_);
    timer_ = nullptr;
  }
  if (!stream_) return;
  pa_stream_set_write_callback(stream_, nullptr, nullptr);
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
  stream_ = nullptr;
}

void PulseSpeaker::write_until(int64_t to) {
  const int64_t from = voice_->position();
  if (!stream_ || to <= from) return;
  scratch_.resize(static_cast<std::size_t>(to - from));
  voice_->render(scratch_);
  pa_stream_write(stream_, scratch_.data(), scratch_.size() * sizeof(int16_t), nullptr,
                  from * static_cast<int64_t>(sizeof(int16_t)), PA_SEEK_ABSOLUTE);
}

void PulseSpeaker::await_timing(bool fresh) {
  // A stream that has played for a while before its first timing report
  // would otherwise place its first note at what it thinks is the start:
  // long since heard, and cut short.
  pa_usec_t heard = 0;
  if (pa_stream_get_state(stream_) != PA_STREAM_READY) return;
  if (!fresh && pa_stream_get_time(stream_, &heard) >= 0) return;
  pa_operation* update = pa_stream_update_timing_info(
      stream_, [](pa_stream*, int, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
      },
      loop_);
  if (!update) return;
  while (pa_operation_get_state(update) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop_);
  pa_operation_unref(update);
}

int64_t PulseSpeaker::now_locked() const {
  if (!stream_) return 0;
  pa_usec_t heard = 0;
  const auto steady = std::chrono::steady_clock::now();
  if (pa_stream_get_state(stream_) == PA_STREAM_READY && pa_stream_get_time(stream_, &heard) >= 0) {
    last_heard_ = static_cast<int64_t>(heard) * kSampleRate / 1'000'000;
    last_heard_at_ = steady;
    return last_heard_;
  }
  // No timing yet, or the server has gone: the clock runs on by itself, so
  // that no wait for a note's end lasts for ever.
  if (last_heard_at_ == std::chrono::steady_clock::time_point{}) return 0;
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(steady - last_heard_at_);
  return last_heard_ + elapsed.count() * kSampleRate / 1'000'000;
}

int64_t PulseSpeaker::now() const {
  Locked lock(loop_);
  return now_locked();
}

SpeakerSink::Placement PulseSpeaker::play(double pitch_hz, int64_t samples) {
  Locked lock(loop_);
  if (!stream_ && !open_stream()) {
    // The server went away: the note keeps its time, silently.
    const int64_t at = last_end_;
    last_end_ = at + samples;
    return {at, last_end_};
  }
  while (pa_stream_get_state(stream_) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(loop_);
  // The first note in a stream goes by a fresh report of where the stream
  // is, with a little more room: the clock's guess from the reports before
  // it started playing can be some milliseconds behind.
  await_timing(opened_);
  const int64_t written = voice_->position();
  const int64_t soonest = now_locked() + kLeadSamples + (opened_ ? kSettleSamples : 0);
  opened_ = false;
  const int64_t start = std::max(last_end_, soonest);
  if (start >= last_end_ + kGuardSamples) {
    // The last note has died away by then: start from a quiet voice.
    voice_ = fresh_voice(start);
    committed_ = start;
  } else {
    voice_ = std::make_unique<SpeakerVoice>(*committed_voice_);
  }
  voice_->schedule(start, start + samples, pitch_hz);
  last_end_ = start + samples;
  write_until(std::max(committed_, last_end_ - kGuardSamples));
  committed_ = voice_->position();
  committed_voice_ = std::make_unique<SpeakerVoice>(*voice_);
  // The fade-out, and as much silence as the server held before.
  write_until(std::max(written, last_end_ + kGuardSamples));
  return {start, last_end_};
}

int64_t PulseSpeaker::release_point(int64_t end) const {
  return end - kLeadSamples - kReleaseSamples;
}

int PulseSpeaker::ms_until_idle() const {
  Locked lock(loop_);
  if (!stream_) return -1;
  const int64_t idle_at = last_end_ + kIdleSamples;
  return static_cast<int>(std::max<int64_t>(0, idle_at - now_locked()) * 1000 / kSampleRate) + 1;
}

void PulseSpeaker::close_if_idle() {
  if (ms_until_idle() > 1 || ms_until_idle() < 0) return;
  Locked lock(loop_);
  close_stream();
}

}  // namespace wordpal::sdl
