#include "pulse_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "square_wave.h"

namespace wordpal::sdl {

using host_common::SoundOutput;
using host_common::SquareWave;

namespace {

constexpr int kFadeSamples = SoundOutput::kSampleRate / 1000;  // 1 ms
// What the server holds ahead of what is heard: enough to ride out a sound
// thread that wakes late on a loaded machine. The buffer is topped up on a
// timer, not only when the server asks: the client library counts notes
// written over the buffer as fresh data and would ask for too little.
constexpr pa_usec_t kBufferUs = 200'000;
constexpr int64_t kDepthSamples = SoundOutput::kSampleRate * 400 / 1000;
constexpr pa_usec_t kTopUpUs = 25'000;
// How far ahead of what is heard a note is written: the time for the write
// to reach the server and the server to take back what it had mixed.
constexpr int64_t kLeadSamples = SoundOutput::kSampleRate * 8 / 1000;
// The caller comes back for its next note this long before the last one
// ends, so that a late wake-up on a busy machine still joins the two.
constexpr int64_t kReleaseSamples = SoundOutput::kSampleRate * 250 / 1000;
// More room for the first note in a stream, whose place rests on the first
// reports of where the stream is.
constexpr int64_t kSettleSamples = SoundOutput::kSampleRate * 10 / 1000;
// The end of a note that a following note can still change: its fade-out
// and the band limit's ring.
constexpr int64_t kGuardSamples = kFadeSamples + 2 * SquareWave::kHalfWidth + 64;

// The longest start-up waits for the server before the run goes on silently.
constexpr pa_usec_t kStartLimitUs = 1'000'000;

constexpr pa_sample_spec kSpec{PA_SAMPLE_S16NE, SoundOutput::kSampleRate, 1};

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

host_common::PlacementRules pulse_rules() {
  host_common::PlacementRules rules;
  rules.timeline = host_common::Timeline::Rewritable;
  rules.lead = kLeadSamples;
  rules.settle = kSettleSamples;
  rules.release = kReleaseSamples;
  return rules;
}

}  // namespace

PulseOutput::PulseOutput() : placement_(pulse_rules(), [this] { return now_locked(); }) {}

std::string PulseOutput::server_name() const {
  const char* connected = context_ ? pa_context_get_server(context_) : nullptr;
  if (connected) return connected;
  const char* asked = std::getenv("PULSE_SERVER");
  return asked && *asked ? asked : "the default server";
}

std::unique_ptr<PulseOutput> PulseOutput::start() {
  std::unique_ptr<PulseOutput> speaker(new PulseOutput());
  speaker->loop_ = pa_threaded_mainloop_new();
  if (!speaker->loop_) return nullptr;
  speaker->context_ = pa_context_new(pa_threaded_mainloop_get_api(speaker->loop_), "WordPal");
  if (!speaker->context_) return nullptr;
  pa_context_set_state_callback(speaker->context_, &PulseOutput::on_context_state, speaker.get());
  // A connection refused at once leaves the context failed, with its error
  // for ready() to tell.
  pa_context_connect(speaker->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
  if (pa_threaded_mainloop_start(speaker->loop_) < 0) return nullptr;
  return speaker;
}

bool PulseOutput::wait_until(pa_usec_t deadline) {
  if (pa_rtclock_now() >= deadline) return false;
  pa_time_event* alarm = pa_context_rttime_new(
      context_, deadline,
      [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
      },
      loop_);
  pa_threaded_mainloop_wait(loop_);
  if (alarm) pa_threaded_mainloop_get_api(loop_)->time_free(alarm);
  return true;
}

bool PulseOutput::ready(std::string& reason) {
  Locked lock(loop_);
  const pa_usec_t deadline = pa_rtclock_now() + kStartLimitUs;
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (!PA_CONTEXT_IS_GOOD(state)) {
      reason = "PulseAudio server " + server_name() + ": " + pa_strerror(pa_context_errno(context_));
      return false;
    }
    if (state == PA_CONTEXT_READY && stream_ && pa_stream_get_state(stream_) != PA_STREAM_CREATING) {
      if (pa_stream_get_state(stream_) == PA_STREAM_READY) return true;
      reason = "PulseAudio server " + server_name() + " refused a stream: " +
               pa_strerror(pa_context_errno(context_));
      return false;
    }
    if (!wait_until(deadline)) {
      reason = "PulseAudio server " + server_name() + ": no answer within " +
               std::to_string(kStartLimitUs / 1000) + " ms";
      return false;
    }
  }
}

PulseOutput::~PulseOutput() {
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

void PulseOutput::on_context_state(pa_context* context, void* self) {
  auto& speaker = *static_cast<PulseOutput*>(self);
  // The stream opens as soon as the server answers, so that it is playing
  // silence by the first note: the program's start does not wait for it.
  if (pa_context_get_state(context) == PA_CONTEXT_READY && !speaker.stream_) speaker.create_stream();
  pa_threaded_mainloop_signal(speaker.loop_, 0);
}

void PulseOutput::on_stream_state(pa_stream* stream, void* self) {
  auto& speaker = *static_cast<PulseOutput*>(self);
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

void PulseOutput::on_writable(pa_stream*, size_t, void* self) {
  static_cast<PulseOutput*>(self)->top_up();
}

void PulseOutput::on_timer(pa_mainloop_api*, pa_time_event* event, const struct timeval*,
                            void* self) {
  static_cast<PulseOutput*>(self)->top_up();
  pa_context_rttime_restart(static_cast<PulseOutput*>(self)->context_, event,
                            pa_rtclock_now() + kTopUpUs);
}

void PulseOutput::top_up() {
  // Silence, or the rest of the last note, that a later note may still
  // write over.
  if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
    write_until(std::max(mixer_.position(), now_locked() + kDepthSamples));
  }
}

bool PulseOutput::open_stream() {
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

bool PulseOutput::create_stream() {
  mixer_ = host_common::Mixer(kSampleRate);
  mixer_.set_levels(levels_);
  committed_mixer_ = mixer_;
  committed_ = 0;
  placement_.restart_at(0);
  last_heard_ = 0;
  last_heard_at_ = {};
  stream_ = pa_stream_new(context_, "speaker", &kSpec, nullptr);
  if (!stream_) return false;
  pa_stream_set_state_callback(stream_, &PulseOutput::on_stream_state, this);
  pa_stream_set_write_callback(stream_, &PulseOutput::on_writable, this);
  timer_ = pa_context_rttime_new(context_, pa_rtclock_now() + kTopUpUs, &PulseOutput::on_timer, this);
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

void PulseOutput::close_stream() {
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

void PulseOutput::write_until(int64_t to) {
  const int64_t from = mixer_.position();
  if (!stream_ || to <= from) return;
  scratch_.resize(static_cast<std::size_t>(to - from));
  mixer_.render(scratch_);
  pa_stream_write(stream_, scratch_.data(), scratch_.size() * sizeof(int16_t), nullptr,
                  from * static_cast<int64_t>(sizeof(int16_t)), PA_SEEK_ABSOLUTE);
}

void PulseOutput::await_timing(bool fresh) {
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

int64_t PulseOutput::now_locked() const {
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

int64_t PulseOutput::now() const {
  Locked lock(loop_);
  return now_locked();
}

void PulseOutput::rewind_for(int64_t at, int64_t quiet_from) {
  if (at >= quiet_from + kGuardSamples && at > committed_) {
    // The last note has died away by then: the mix as it will be at `at`.
    committed_mixer_.advance_to(at);
    committed_ = at;
  }
  mixer_ = committed_mixer_;
}

void PulseOutput::write_after_event(int64_t written, int64_t keep_until) {
  write_until(std::max(committed_, keep_until));
  committed_ = mixer_.position();
  committed_mixer_ = mixer_;
  // The fade-out, and as much as the server held before.
  write_until(std::max(written, placement_.last_end() + kGuardSamples));
}

SoundOutput::Placement PulseOutput::play(double pitch_hz, int64_t samples) {
  Locked lock(loop_);
  if (!stream_ && !open_stream()) {
    // The server went away: the note keeps its time, silently.
    const int64_t at = placement_.last_end();
    placement_.restart_at(at + samples);
    return {at, at + samples};
  }
  while (pa_stream_get_state(stream_) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(loop_);
  // The first note in a stream goes by a fresh report of where the stream
  // is, with a little more room: the clock's guess from the reports before
  // it started playing can be some milliseconds behind.
  await_timing(opened_);
  const int64_t written = mixer_.position();
  const int64_t last_end = placement_.last_end();
  const auto placed = placement_.place(samples, 0, opened_);
  opened_ = false;
  rewind_for(placed.start, last_end);
  mixer_.schedule_note(placed.start, placed.end, pitch_hz);
  write_after_event(written, placed.end - kGuardSamples);
  return {placed.start, placed.end};
}

void PulseOutput::say(const host_common::Utterance& utterance, int64_t at) {
  Locked lock(loop_);
  if (!stream_ && !open_stream()) return;
  while (pa_stream_get_state(stream_) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(loop_);
  await_timing(opened_);
  opened_ = false;
  const int64_t written = mixer_.position();
  // Not before it can be heard, nor inside the last note, which would cut it.
  at = std::max({at, now_locked() + kLeadSamples, committed_, placement_.last_end()});
  rewind_for(at, placement_.last_end());
  mixer_.say(utterance, at);
  write_after_event(written, at);
}

void PulseOutput::cut_voice(int64_t at) {
  Locked lock(loop_);
  if (!stream_) return;
  const int64_t written = mixer_.position();
  at = std::max({at, now_locked() + kLeadSamples, committed_});
  rewind_for(at, placement_.last_end());
  mixer_.cut_voice(at);
  write_after_event(written, at);
}

bool PulseOutput::voice_sounding() const {
  Locked lock(loop_);
  return stream_ && mixer_.voice_sounding(now_locked());
}

void PulseOutput::set_levels(host_common::MixLevels levels) {
  Locked lock(loop_);
  levels_ = levels;
  mixer_.set_levels(levels);
  committed_mixer_.set_levels(levels);
}

int64_t PulseOutput::release_point(int64_t end) const { return placement_.release_point(end); }

int PulseOutput::ms_until_idle() const {
  Locked lock(loop_);
  if (!stream_) return -1;
  int64_t idle_at = placement_.last_end() + kIdleSamples;
  // Not while the voice speaks: asked again once it might be done.
  if (mixer_.voice_sounding(now_locked())) idle_at = std::max(idle_at, now_locked() + kIdleSamples);
  return static_cast<int>(std::max<int64_t>(0, idle_at - now_locked()) * 1000 / kSampleRate) + 1;
}

void PulseOutput::close_if_idle() {
  if (ms_until_idle() > 1 || ms_until_idle() < 0) return;
  Locked lock(loop_);
  close_stream();
}

}  // namespace wordpal::sdl
