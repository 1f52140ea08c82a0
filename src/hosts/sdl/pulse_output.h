#pragma once
// The output named "pulse": the mixer through the PulseAudio client library. The server is kept a
// deep buffer ahead (so a late wake-up on a busy machine never starves it),
// and a note is written over the part of that buffer not yet heard, so it
// sounds a few milliseconds after it is asked for, not after the buffer.
// Everything after the last note is provisional: the note's fade-out and the
// silence behind it are rendered from a saved state of the voice, and
// rendered again from that state when the next note joins on.

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "mixer.h"
#include "note_placement.h"
#include "sound_output.h"

namespace wordpal::sdl {

class PulseOutput final : public host_common::SoundOutput {
 public:
  // Starts connecting to the sound server the environment names (never
  // starting one) and opening a stream, without waiting for either.
  static std::unique_ptr<PulseOutput> start();
  // Waits until the stream is open, at most a second; false, with the reason
  // (the server's address and the client library's error), when there is no
  // server, it refused the stream or it did not answer in time.
  bool ready(std::string& reason);
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  std::string name() const override { return "pulse"; }
  bool silent() const override { return false; }
  int ms_until_idle() const override;
  void close_if_idle() override;
  Placement play(double pitch_hz, int64_t samples) override;
  int64_t release_point(int64_t end) const override;
  int64_t now() const override;
  void say(const host_common::Utterance& utterance, int64_t at) override;
  void cut_voice(int64_t at) override;
  bool voice_sounding() const override;
  void set_levels(host_common::MixLevels levels) override;

 private:
  PulseOutput();
  bool create_stream();  // without waiting
  bool open_stream();    // waiting until it is open
  void close_stream();
  // Waits for the loop's signal, at most until `deadline` (pa_rtclock_now's
  // time); false, without waiting, once the deadline has passed.
  bool wait_until(pa_usec_t deadline);
  int64_t now_locked() const;
  // Until the server has said where the stream is (again, when `fresh`).
  void await_timing(bool fresh);
  // Renders the mix on to `to` and writes it at the mixer's position.
  void write_until(int64_t to);
  // Takes the mixer back to the last point no later event can change, so
  // that an event from `at` on is written over what is not yet heard;
  // `quiet_from` is where the last note has ended.
  void rewind_for(int64_t at, int64_t quiet_from);
  // After an event: writes up to where the next can change it, keeps that
  // point, and writes as far as the server held before.
  void write_after_event(int64_t written, int64_t keep_until);
  // Where the server's address is, for messages.
  std::string server_name() const;
  static void on_context_state(pa_context* context, void* self);
  static void on_stream_state(pa_stream* stream, void* self);
  static void on_writable(pa_stream* stream, size_t bytes, void* self);
  static void on_timer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                       void* self);
  void top_up();

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;  // none while idle
  pa_time_event* timer_ = nullptr;
  // The mix as far as written, and as it was at `committed_`, the last
  // point that no later note can change.
  host_common::Mixer mixer_{kSampleRate}, committed_mixer_{kSampleRate};
  host_common::MixLevels levels_;
  int64_t committed_ = 0;
  host_common::NotePlacement placement_;
  bool opened_ = false;   // no note placed yet in the stream
  // The last reading of the server's clock, and when it was taken.
  mutable int64_t last_heard_ = 0;
  mutable std::chrono::steady_clock::time_point last_heard_at_{};
  std::vector<int16_t> scratch_;
};

}  // namespace wordpal::sdl
