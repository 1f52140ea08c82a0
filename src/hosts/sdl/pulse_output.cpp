#include "pulse_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "realtime_thread.h"
#include "square_wave.h"
#include "stream_position.h"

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
// to reach the server and the server to take back what it had mixed, on a
// quiet machine. On a loaded one it is twice the longest delay with which a
// change reached the server in the last 20 seconds, up to a limit.
constexpr pa_usec_t kLeadUs = 8'000;
constexpr pa_usec_t kMostLeadUs = 80'000;
constexpr pa_usec_t kDelayMemoryUs = 20'000'000;
// A change is placed again at most this often when the thread that renders
// it was held up (see send_event); the last try is sent as it is.
constexpr int kEventTries = 3;
// The caller comes back for its next note this long before the last one
// ends, less the lead, so that a late wake-up on a busy machine still joins
// the two (and a lead grown meanwhile takes nothing from that margin).
constexpr int64_t kReleaseSamples = SoundOutput::kSampleRate * 250 / 1000;
// More room for the first note in a stream, whose place rests on the first
// reports of where the stream is.
constexpr int64_t kSettleSamples = SoundOutput::kSampleRate * 10 / 1000;
// The end of a note that a following note can still change: its fade-out
// and the band limit's ring.
constexpr int64_t kGuardSamples = kFadeSamples + 2 * SquareWave::kHalfWidth + 64;

// Our own time limits on the server: at start-up, before the run goes on
// silently; in play, for a stream to open (no more than the note lasts, and
// short enough that a close or a signal is acted on at once).
constexpr pa_usec_t kStartLimitUs = 1'000'000;
constexpr pa_usec_t kPlayLimitUs = 80'000;
// A server that has not answered for this long is taken for gone; a lost
// one is tried again this often.
constexpr pa_usec_t kStallUs = 2'000'000;
constexpr pa_usec_t kRetryUs = 2'000'000;
constexpr pa_usec_t kProbeUs = 250'000;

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

int64_t samples_of_us(pa_usec_t us) {
  return static_cast<int64_t>(us) * SoundOutput::kSampleRate / 1'000'000;
}

host_common::PlacementRules pulse_rules(int64_t lead) {
  host_common::PlacementRules rules;
  rules.timeline = host_common::Timeline::Rewritable;
  rules.lead = lead;
  rules.settle = kSettleSamples;
  rules.release = kReleaseSamples + samples_of_us(kMostLeadUs) - lead;
  return rules;
}

// The rules while nothing plays: the local clock's, as the "none" output.
host_common::PlacementRules silent_rules() {
  host_common::PlacementRules rules;
  rules.timeline = host_common::Timeline::Silent;
  rules.join = SoundOutput::kSampleRate / 20;
  return rules;
}

}  // namespace

PulseOutput::PulseOutput()
    : mix_(kSampleRate, kGuardSamples,
           [this](int64_t at, std::span<const int16_t> samples) { write_at(at, samples); }),
      placement_(pulse_rules(samples_of_us(kLeadUs)), [this] { return now_locked(); }),
      write_lead_(kLeadUs, kMostLeadUs, kDelayMemoryUs) {
  const char* asked = std::getenv("PULSE_SERVER");
  server_ = asked && *asked ? asked : "(the default server)";
}

std::string PulseOutput::server_name() const { return server_; }

std::unique_ptr<PulseOutput> PulseOutput::start() {
  std::unique_ptr<PulseOutput> output(new PulseOutput());
  output->loop_ = pa_threaded_mainloop_new();
  if (!output->loop_) return nullptr;
  if (!output->connect()) return nullptr;
  if (pa_threaded_mainloop_start(output->loop_) < 0) return nullptr;
  // The loop's thread passes every change on to the server: it runs as
  // soon as it is woken where the system allows it.
  Locked lock(output->loop_);
  pa_mainloop_api_once(
      pa_threaded_mainloop_get_api(output->loop_),
      [](pa_mainloop_api*, void*) { make_thread_realtime(); }, nullptr);
  return output;
}

bool PulseOutput::connect() {
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "WordPal");
  if (!context_) return false;
  pa_context_set_state_callback(context_, &PulseOutput::on_context_state, this);
  // A connection refused at once leaves the context failed, with its error
  // for ready() or the next retry to tell.
  pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
  return true;
}

bool PulseOutput::wait_until(pa_usec_t deadline) {
  if (pa_rtclock_now() >= deadline) return false;
  struct timeval when {};
  pa_timeval_add(pa_gettimeofday(&when), deadline - pa_rtclock_now());
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  pa_time_event* alarm = api->time_new(
      api, &when,
      [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
      },
      loop_);
  pa_threaded_mainloop_wait(loop_);
  if (alarm) api->time_free(alarm);
  return true;
}

PulseOutput::Readiness PulseOutput::ready(std::string& reason,
                                          const std::function<void()>& interrupted) {
  Locked lock(loop_);
  const pa_usec_t deadline = pa_rtclock_now() + kStartLimitUs;
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (!PA_CONTEXT_IS_GOOD(state)) {
      reason =
          "PulseAudio server " + server_name() + ": " + pa_strerror(pa_context_errno(context_));
      return Readiness::Refused;
    }
    if (state == PA_CONTEXT_READY && stream_ &&
        pa_stream_get_state(stream_) != PA_STREAM_CREATING) {
      if (pa_stream_get_state(stream_) == PA_STREAM_READY) return Readiness::Playing;
      reason = "PulseAudio server " + server_name() +
               " refused a stream: " + pa_strerror(pa_context_errno(context_));
      return Readiness::Refused;
    }
    const pa_usec_t now = pa_rtclock_now();
    if (now >= deadline) {
      reason = "PulseAudio server " + server_name() + ": no answer within " +
               std::to_string(kStartLimitUs / 1000) + " ms";
      return Readiness::NoAnswer;
    }
    wait_until(std::min(deadline, now + 20'000));
    if (interrupted) interrupted();
  }
}

PulseOutput::~PulseOutput() {
  if (!loop_) return;
  {
    Locked lock(loop_);
    close_stream();
    if (retry_) {
      pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
      retry_ = nullptr;
    }
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

void PulseOutput::on_context_state(pa_context* context, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  const pa_context_state_t state = pa_context_get_state(context);
  if (context == output.context_) {
    // The stream opens as soon as the server answers, so that it is playing
    // silence by the first note: the program's start does not wait for it.
    if (state == PA_CONTEXT_READY) output.connected_once_ = true;
    if (state == PA_CONTEXT_READY && !output.stream_) output.create_stream();
    if (!PA_CONTEXT_IS_GOOD(state) && (output.connected_once_ || output.lost_)) {
      output.lose(pa_strerror(pa_context_errno(context)));
    }
  }
  pa_threaded_mainloop_signal(output.loop_, 0);
}

void PulseOutput::on_stream_state(pa_stream* stream, void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  if (stream != output.stream_) return;
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if (state == PA_STREAM_READY) {
    output.opening_since_ = 0;
    // The stream's first sample is where the timeline has got to.
    const int64_t at = output.now_locked();
    output.base_ = at;
    output.mix_.restart_at(at);
    // An utterance asked for while the stream opened starts with it.
    if (const auto held = output.held_.take(at)) {
      output.mix_.begin_change(at, at).say(held->utterance, held->at);
      output.mix_.render_change(at, at);
      output.mix_.send_change();
    }
    output.placement_.set_rules(output.playing_rules());
    output.opened_ = true;
    // The stream opens corked and starts with its buffer full of silence:
    // one that starts empty runs dry at once, and the server then plays the
    // first samples to come as they come, not at their places.
    output.write_until(at + kDepthSamples);
    pa_operation* uncork = pa_stream_cork(stream, 0, nullptr, nullptr);
    if (uncork) pa_operation_unref(uncork);
    if (output.lost_) {
      output.lost_ = false;
      std::fprintf(stderr, "wordpal: sound is back (PulseAudio server %s)\n",
                   output.server_name().c_str());
    }
  } else if (!PA_STREAM_IS_GOOD(state)) {
    output.lose(pa_strerror(pa_context_errno(output.context_)));
  }
  pa_threaded_mainloop_signal(output.loop_, 0);
}

void PulseOutput::on_writable(pa_stream*, size_t, void* self) {
  static_cast<PulseOutput*>(self)->top_up();
}

void PulseOutput::on_timer(pa_mainloop_api*, pa_time_event* event, const struct timeval*,
                           void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  output.top_up();
  output.probe();
  // lose() may have freed this timer already.
  if (output.timer_ == event)
    pa_context_rttime_restart(output.context_, event, pa_rtclock_now() + kTopUpUs);
}

void PulseOutput::on_retry(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                           void* self) {
  auto& output = *static_cast<PulseOutput*>(self);
  api->time_free(event);
  output.retry_ = nullptr;
  if (!output.lost_) return;
  // A connection that has not come up since the last try is given up: a
  // server that accepts and never answers would hold it for ever.
  if (output.context_ && pa_context_get_state(output.context_) == PA_CONTEXT_READY &&
      output.stream_) {
    output.schedule_retry();  // a stream is opening: give it the time
    return;
  }
  output.close_stream();
  if (output.context_) {
    pa_context_set_state_callback(output.context_, nullptr, nullptr);
    pa_context_disconnect(output.context_);
    pa_context_unref(output.context_);
    output.context_ = nullptr;
  }
  output.connect();
  output.schedule_retry();
}

void PulseOutput::schedule_retry() {
  if (retry_) return;
  struct timeval when {};
  pa_timeval_add(pa_gettimeofday(&when), kRetryUs);
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  retry_ = api->time_new(api, &when, &PulseOutput::on_retry, this);
}

void PulseOutput::lose(const std::string& why) {
  if (!lost_) {
    std::fprintf(stderr, "wordpal: sound lost (PulseAudio server %s: %s); running silently\n",
                 server_name().c_str(), why.c_str());
  }
  go_silent();
}

void PulseOutput::keep_trying() {
  Locked lock(loop_);
  go_silent();
}

void PulseOutput::go_silent() {
  // The clock runs on from here by itself.
  last_heard_ = now_locked();
  last_heard_at_ = std::chrono::steady_clock::now();
  lost_ = true;
  held_.drop();
  close_stream();
  placement_.set_rules(silent_rules());
  schedule_retry();
}

void PulseOutput::probe() {
  if (!stream_) return;
  const pa_usec_t now = pa_rtclock_now();
  if (opening_since_ != 0 && now - opening_since_ > kStallUs) {
    lose("no stream within " + std::to_string(kStallUs / 1000) + " ms");
    return;
  }
  if (probe_since_ != 0) {
    if (now - probe_since_ > kStallUs)
      lose("no answer for " + std::to_string(kStallUs / 1000) + " ms");
    return;
  }
  if (pa_stream_get_state(stream_) != PA_STREAM_READY || now - last_probe_ < kProbeUs) return;
  pa_operation* update = pa_stream_update_timing_info(
      stream_,
      [](pa_stream*, int, void* self) {
        auto& output = *static_cast<PulseOutput*>(self);
        output.landed(output.probe_from_);
        output.probe_since_ = 0;
        pa_threaded_mainloop_signal(output.loop_, 0);
      },
      this);
  if (!update) return;
  pa_operation_unref(update);
  probe_since_ = last_probe_ = now;
  probe_from_ = now_locked();
}

void PulseOutput::top_up() {
  // Silence, or the rest of the last note, that a later note may still
  // write over.
  if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
    write_until(std::max(mix_.sent_until(), now_locked() + kDepthSamples));
  }
}

bool PulseOutput::create_stream() {
  stream_ = pa_stream_new(context_, "speaker", &kSpec, nullptr);
  if (!stream_) return false;
  opening_since_ = pa_rtclock_now();
  probe_since_ = 0;
  pa_stream_set_state_callback(stream_, &PulseOutput::on_stream_state, this);
  pa_stream_set_write_callback(stream_, &PulseOutput::on_writable, this);
  timer_ =
      pa_context_rttime_new(context_, pa_rtclock_now() + kTopUpUs, &PulseOutput::on_timer, this);
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kBufferUs, &kSpec));
  attr.prebuf = 0;  // never held back after a late top-up: notes keep their places
  attr.minreq = static_cast<uint32_t>(-1);
  attr.fragsize = static_cast<uint32_t>(-1);
  const auto flags = static_cast<pa_stream_flags_t>(
      PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
  if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
    close_stream();
    return false;
  }
  return true;
}

void PulseOutput::close_stream() {
  if (timer_) {
    pa_threaded_mainloop_get_api(loop_)->time_free(timer_);
    timer_ = nullptr;
  }
  if (!stream_) return;
  // The clock runs on from where the stream was.
  last_heard_ = now_locked();
  last_heard_at_ = std::chrono::steady_clock::now();
  pa_stream_set_write_callback(stream_, nullptr, nullptr);
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
  stream_ = nullptr;
  opening_since_ = probe_since_ = 0;
  timing_change_ = false;
  placement_.set_rules(silent_rules());
}

void PulseOutput::write_until(int64_t to) {
  if (stream_) mix_.fill_to(to);
}

void PulseOutput::write_at(int64_t at, std::span<const int16_t> samples) {
  if (!stream_) return;
  pa_stream_write(stream_, samples.data(), samples.size_bytes(), nullptr,
                  (at - base_) * static_cast<int64_t>(sizeof(int16_t)), PA_SEEK_ABSOLUTE);
}

bool PulseOutput::stream_playing_by(pa_usec_t deadline) {
  while (stream_ && pa_stream_get_state(stream_) == PA_STREAM_CREATING) {
    if (!wait_until(deadline)) return false;
  }
  if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return false;
  // A stream that has played for a while before its first timing report
  // would otherwise place its first note at what it thinks is the start:
  // long since heard, and cut short.
  if (!opened_ && reported_position()) return true;
  // The answer also tells how late a write would land now: the stream's
  // first note is written over what it has sent with no delay seen yet.
  bool answered = false;
  struct Waiting {
    PulseOutput* output;
    bool* answered;
    int64_t from;
  } waiting{this, &answered, now_locked()};
  pa_operation* update = pa_stream_update_timing_info(
      stream_,
      [](pa_stream*, int, void* data) {
        auto& w = *static_cast<Waiting*>(data);
        *w.answered = true;
        w.output->landed(w.from);
        pa_threaded_mainloop_signal(w.output->loop_, 0);
      },
      &waiting);
  if (!update) return true;
  while (!answered && stream_ && wait_until(deadline)) {
  }
  // Unanswered by the deadline: the clock goes by the reports it has.
  pa_operation_cancel(update);
  pa_operation_unref(update);
  return stream_ != nullptr;
}

std::optional<int64_t> PulseOutput::reported_position() const {
  if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return std::nullopt;
  const pa_timing_info* info = pa_stream_get_timing_info(stream_);
  if (!info || !info->playing || info->read_index_corrupt || info->read_index < 0)
    return std::nullopt;
  const pa_usec_t read = pa_bytes_to_usec(static_cast<uint64_t>(info->read_index), &kSpec);
  struct timeval wall {};
  pa_gettimeofday(&wall);
  const pa_usec_t since =
      pa_timeval_cmp(&wall, &info->timestamp) > 0 ? pa_timeval_diff(&wall, &info->timestamp) : 0;
  return host_common::reported_position(base_, static_cast<int64_t>(read),
                                        static_cast<int64_t>(info->sink_usec),
                                        static_cast<int64_t>(since), kSampleRate);
}

int64_t PulseOutput::now_locked() const {
  const auto steady = std::chrono::steady_clock::now();
  if (const auto reported = reported_position()) {
    // Never back: a report may come a little behind the local guess.
    last_heard_ = std::max(last_heard_, *reported);
    last_heard_at_ = steady;
    return last_heard_;
  }
  // No stream, no report of it playing yet, or the server has gone: the
  // clock runs on by itself, so that no wait for a note's end lasts for
  // ever.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::microseconds>(steady - last_heard_at_);
  return last_heard_ + elapsed.count() * kSampleRate / 1'000'000;
}

int64_t PulseOutput::now() const {
  Locked lock(loop_);
  return now_locked();
}

bool PulseOutput::silent() const {
  Locked lock(loop_);
  return lost_;
}

template <class Apply>
void PulseOutput::make_change(Apply&& apply) {
  for (int attempt = 1;; ++attempt) {
    const int64_t made = now_locked();
    const int64_t at = apply(made);
    if (send_event(made, at, attempt == kEventTries)) return;
  }
}

bool PulseOutput::send_event(int64_t made, int64_t at, bool last_try) {
  // A change held up on its way here while its place came too near would
  // reach the server after it: it is placed again (place_again).
  const int64_t sent = now_locked();
  const int64_t lead_now = lead();
  if (!last_try && host_common::place_again(made, sent, at, lead_now)) {
    mix_.drop_change();
    return false;
  }
  mix_.send_change();
  time_change(sent);
  return true;
}

SoundOutput::Placement PulseOutput::play(double pitch_hz, int64_t samples) {
  Locked lock(loop_);
  const pa_usec_t limit = std::min<pa_usec_t>(kPlayLimitUs, samples * 1'000'000 / kSampleRate);
  const pa_usec_t deadline = pa_rtclock_now() + limit;
  // A stream opens again after an idle close, in the background if it
  // takes longer than the note.
  if (!lost_ && !stream_ && context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) {
    create_stream();
  }
  // A note cuts the voice where it starts, one still to come included.
  held_.drop();
  const bool first = first_note_;
  first_note_ = false;
  if (lost_ || !stream_playing_by(deadline)) {
    // The note keeps its time, silently.
    const auto placed = placement_.place(samples);
    return {placed.start, placed.end};
  }
  // The first note in a stream goes by a fresh report of where the stream
  // is, with a little more room: the clock's guess from the reports before
  // it started playing can be some milliseconds behind.
  const bool fresh = opened_;
  opened_ = false;
  const int64_t last_end = placement_.last_end();
  host_common::NotePlacement::Placed placed{};
  make_change([&](int64_t) {
    placement_.restart_at(last_end);  // a second try goes after the same note
    host_common::PlacementRules rules = playing_rules();
    // The program's very first note (the start-up tune's) comes before any
    // write has been timed, while the machine is busy starting the program,
    // and nothing waits to hear it within milliseconds: it goes the most
    // lead ahead.
    if (first) rules.settle = samples_of_us(kMostLeadUs);
    placement_.set_rules(rules);
    placed = placement_.place(samples, 0, fresh || first);
    mix_.begin_change(placed.start, last_end).schedule_note(placed.start, placed.end, pitch_hz);
    mix_.render_change(placed.end - kGuardSamples, placed.end);
    return placed.start;
  });
  return {placed.start, placed.end};
}

int64_t PulseOutput::say(const host_common::Utterance& utterance, int64_t at) {
  Locked lock(loop_);
  // Where it ends when it is not placed here (no stream yet): as asked.
  const int64_t asked_end = at + host_common::utterance_length(utterance, kSampleRate);
  if (!lost_ && !stream_ && context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) {
    create_stream();
  }
  if (lost_) return asked_end;
  if (!stream_playing_by(pa_rtclock_now() + kPlayLimitUs)) {
    // Still opening: said as soon as it plays, late rather than never.
    if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_CREATING) held_.hold(utterance, at);
    return asked_end;
  }
  int64_t end = asked_end;
  held_.drop();
  opened_ = false;
  make_change([&](int64_t made) {
    // Not before it can be heard, nor inside the last note, which would cut
    // it. Over silence, its first few milliseconds (the fade-in over what is
    // left of its leading silence) may go where a late write would not
    // reach: then they are lost, and they were silent.
    int64_t earliest = made + lead();
    const int64_t fade_in = int64_t{kSampleRate} * host_common::kVoiceKeptSilenceMs / 1000;
    if (std::max(mix_.mixer().voice_quiet_from(), placement_.last_end() + kGuardSamples) <=
        earliest - fade_in) {
      earliest -= fade_in;
    }
    const auto start = host_common::start_voice(
        utterance, at, std::max({earliest, mix_.committed(), placement_.last_end()}),
        mix_.mixer().voice_quiet_from());
    mix_.begin_change(start.at, placement_.last_end()).say(start.utterance, start.at);
    mix_.render_change(start.at, placement_.last_end());
    end = start.at + host_common::utterance_length(start.utterance, kSampleRate);
    return start.at;
  });
  return end;
}

void PulseOutput::cut_voice(int64_t at) {
  Locked lock(loop_);
  held_.drop();
  if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return;
  make_change([&](int64_t made) {
    const int64_t cut_at = std::max({at, made + lead(), mix_.committed()});
    mix_.begin_change(cut_at, placement_.last_end()).cut_voice(cut_at);
    mix_.render_change(cut_at, placement_.last_end());
    return cut_at;
  });
}

int64_t PulseOutput::lead() const {
  return samples_of_us(write_lead_.lead_us(static_cast<int64_t>(pa_rtclock_now())));
}

host_common::PlacementRules PulseOutput::playing_rules() const { return pulse_rules(lead()); }

void PulseOutput::time_change(int64_t sent) {
  // One at a time: while one is out, the next change waits on the same line.
  if (timing_change_ || !stream_) return;
  pa_operation* update = pa_stream_update_timing_info(
      stream_,
      [](pa_stream*, int, void* self) {
        auto& output = *static_cast<PulseOutput*>(self);
        if (!output.timing_change_) return;
        output.timing_change_ = false;
        output.landed(output.change_from_);
      },
      this);
  if (!update) return;
  pa_operation_unref(update);
  timing_change_ = true;
  change_from_ = sent;
}

void PulseOutput::landed(int64_t from) {
  // The server answers in order: its report tells where it was playing
  // when what was sent before the question reached it.
  const pa_timing_info* info = stream_ ? pa_stream_get_timing_info(stream_) : nullptr;
  if (!info || info->read_index_corrupt || info->read_index < 0) return;
  const pa_usec_t read = pa_bytes_to_usec(static_cast<uint64_t>(info->read_index), &kSpec);
  const int64_t at_server = host_common::reported_position(
      base_, static_cast<int64_t>(read), static_cast<int64_t>(info->sink_usec), 0, kSampleRate);
  const int64_t moved = std::max<int64_t>(0, at_server - from);
  write_lead_.measured(static_cast<int64_t>(pa_rtclock_now()), moved * 1'000'000 / kSampleRate);
}

bool PulseOutput::voice_sounding() const {
  Locked lock(loop_);
  return stream_ && mix_.mixer().voice_sounding(now_locked());
}

void PulseOutput::set_levels(host_common::MixLevels levels) {
  Locked lock(loop_);
  mix_.set_levels(levels);
}

int64_t PulseOutput::release_point(int64_t end) const {
  Locked lock(loop_);
  return placement_.release_point(end);
}

int PulseOutput::ms_until_idle() const {
  Locked lock(loop_);
  if (!stream_) return -1;
  // An utterance waiting for the stream to open keeps it.
  if (held_.holding()) return static_cast<int>(kIdleSamples * 1000 / kSampleRate);
  // After the last sound, the voice's included (which may start a little
  // ahead of what is heard).
  const int64_t idle_at =
      std::max(placement_.last_end(), mix_.mixer().voice_quiet_from()) + kIdleSamples;
  return static_cast<int>(std::max<int64_t>(0, idle_at - now_locked()) * 1000 / kSampleRate) + 1;
}

void PulseOutput::close_if_idle() {
  if (ms_until_idle() > 1 || ms_until_idle() < 0) return;
  Locked lock(loop_);
  close_stream();
}

}  // namespace wordpal::sdl
