#pragma once
// The output named "pulse": the mixer through the PulseAudio client library.
// The server is kept a deep buffer ahead (so a late wake-up on a busy machine
// never starves it), and a note is written over the part of that buffer not
// yet heard, so it sounds a few milliseconds after it is asked for.
// Everything after the last note is provisional: the note's fade-out and the
// silence behind it are rendered from a saved state of the mixer, and
// rendered again from that state when the next note joins on.
// A change (a note, an utterance, a cut) goes a lead ahead of what is heard:
// 8 ms on a quiet machine, more while the server's own reports show that
// changes reach it late (WriteLead), so that none lands after its place.
// What is heard is reckoned from the server's last report of where its sink
// plays and the system clock since, not the client library's smoothed
// guess, which on a loaded machine fell tens of milliseconds behind (so
// that changes went to places already played). A change whose rendering
// was held up until its place came near is placed again before it is sent.
//
// The server's failures are this output's business, never the program's:
// the timeline runs on the local clock whenever no stream plays (idle, not
// yet open, or the server gone), so no wait hangs on a clock that stops.
// When the server goes away (killed, or silent for two seconds) the output
// says so in one line, runs silently at the same pace, and tries again every
// two seconds in the background; when a stream plays again it says so too.
// No call waits on the server for longer than a start-up second (ready) or,
// in play, a note's length and at most 80 ms.

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mixer.h"
#include "note_placement.h"
#include "rewritable_mix.h"
#include "sound_output.h"
#include "voice_start.h"
#include "write_lead.h"

namespace wordpal::sdl {

class PulseOutput final : public host_common::SoundOutput {
 public:
  // Starts connecting to the sound server the environment names (never
  // starting one) and opening a stream, without waiting for either; nullptr
  // only when the client library cannot start at all.
  static std::unique_ptr<PulseOutput> start();
  enum class Readiness { Playing, Refused, NoAnswer };
  // Waits until the stream is open, at most a second, calling `interrupted`
  // every 20 ms (it may throw to end the wait). Refused, with the reason
  // (the server's address and the client library's error), when there is
  // no server or it refused the stream; NoAnswer when it did not answer in
  // time (then anything else that talks to it would wait too).
  Readiness ready(std::string& reason, const std::function<void()>& interrupted = {});
  // A server that did not play at start (none there yet, or held up): the
  // output runs silently on the local clock and tries again every two
  // seconds, as for one lost in play, saying "sound is back" when it plays.
  void keep_trying();
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  std::string name() const override { return "pulse"; }
  bool silent() const override;
  int ms_until_idle() const override;
  void close_if_idle() override;
  Placement play(double pitch_hz, int64_t samples) override;
  int64_t release_point(int64_t end) const override;
  int64_t now() const override;
  int64_t say(const host_common::Utterance& utterance, int64_t at) override;
  void cut_voice(int64_t at) override;
  bool voice_sounding() const override;
  void set_levels(host_common::MixLevels levels) override;

 private:
  PulseOutput();
  bool connect();        // a new context, without waiting
  bool create_stream();  // without waiting
  // Waits, until `deadline` at most, for the stream to play and for a report
  // of where it is (a fresh one for a stream just opened); false when it
  // does not play by then.
  bool stream_playing_by(pa_usec_t deadline);
  void close_stream();
  int64_t now_locked() const;
  // Where the stream plays now, from the server's last report of it and the
  // time since; none before a report of it playing.
  std::optional<int64_t> reported_position() const;
  // Renders the mix on to `to` and writes it at its place.
  void write_until(int64_t to);
  // The mix's sink: writes samples at their place in the stream.
  void write_at(int64_t at, std::span<const int16_t> samples);
  // Makes a change (a note, an utterance, a cut): `apply(made)` places it
  // from the timeline's position `made`, puts it in the mix, renders it
  // (RewritableMix::render_change) and gives where it starts. It is sent if still in
  // time, else applied again from a later position: three tries at most,
  // the last sent as it is.
  template <class Apply>
  void make_change(Apply&& apply);
  // Sends a change made when the timeline stood at `made`, placed from
  // `at`, and keeps its point; false, undoing the rendering, when its place
  // has come too near to reach the server in time (unless `last_try`).
  bool send_event(int64_t made, int64_t at, bool last_try);
  // Waits for the loop's signal, at most until `deadline` (pa_rtclock_now's
  // time); false, without waiting, once the deadline has passed.
  bool wait_until(pa_usec_t deadline);
  // The server is gone or stopped answering: says so once, goes on silently
  // on the local clock and tries again every two seconds.
  void lose(const std::string& why);
  void go_silent();
  void schedule_retry();
  // Where the server is, for messages.
  std::string server_name() const;
  static void on_context_state(pa_context* context, void* self);
  static void on_stream_state(pa_stream* stream, void* self);
  static void on_writable(pa_stream* stream, size_t bytes, void* self);
  static void on_timer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                       void* self);
  static void on_retry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                       void* self);
  void top_up();
  // Asks the server where the stream is now and then; one that does not
  // answer for two seconds is taken for gone.
  void probe();
  // How far ahead of what is heard a change is placed now, in samples.
  int64_t lead() const;
  // The placement rules of a playing stream, with the lead of the moment.
  host_common::PlacementRules playing_rules() const;
  // After a change sent when the timeline stood at `sent`: asks the server
  // where it plays, which it answers once the change has reached it, and
  // keeps how far it had played on meanwhile (landed).
  void time_change(int64_t sent);
  void landed(int64_t from);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;  // none while idle or lost
  pa_time_event* timer_ = nullptr;
  pa_time_event* retry_ = nullptr;
  bool lost_ = false;
  bool connected_once_ = false;
  std::string server_;  // as the first connection named it
  // The timeline's position of the stream's first sample.
  int64_t base_ = 0;
  // The mix, as far as written and as it stood at the last point no later
  // change can alter.
  host_common::RewritableMix mix_;
  host_common::NotePlacement placement_;
  bool opened_ = false;     // no note placed yet in the stream
  bool first_note_ = true;  // no note asked for yet of this output
  // Since when a stream has been opening, or a report of where it is asked
  // for without an answer (pa_rtclock_now's time; 0: none).
  pa_usec_t opening_since_ = 0;
  pa_usec_t probe_since_ = 0;
  pa_usec_t last_probe_ = 0;
  // The last reading of the timeline, and when it was taken: the clock runs
  // on from it when no stream plays.
  mutable int64_t last_heard_ = 0;
  mutable std::chrono::steady_clock::time_point last_heard_at_ = std::chrono::steady_clock::now();
  // How far the server has played on by the time a change reaches it
  // decides how far ahead changes go.
  host_common::WriteLead write_lead_;
  // A change's landing being timed, and where the timeline stood when it
  // was made; the same for the probe.
  bool timing_change_ = false;
  int64_t change_from_ = 0;
  int64_t probe_from_ = 0;
  // An utterance asked for while the stream was still opening.
  host_common::HeldUtterance held_;
};

}  // namespace wordpal::sdl
