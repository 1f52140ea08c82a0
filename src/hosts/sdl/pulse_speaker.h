#pragma once
// The speaker through the PulseAudio client library. The server is kept a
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

#include "speaker_sink.h"
#include "speaker_voice.h"

namespace wordpal::sdl {

using host_common::SpeakerSink;
using host_common::SpeakerVoice;

class PulseSpeaker final : public SpeakerSink {
 public:
  // Starts connecting to the sound server the environment names (never
  // starting one) and opening a stream, without waiting for either.
  static std::unique_ptr<PulseSpeaker> start();
  // Waits until the stream is open; false, with the reason, when there is
  // no server or it refused the stream.
  bool ready(std::string& reason);
  ~PulseSpeaker() override;
  PulseSpeaker(const PulseSpeaker&) = delete;
  PulseSpeaker& operator=(const PulseSpeaker&) = delete;

  bool silent() const override { return false; }
  int ms_until_idle() const override;
  void close_if_idle() override;
  Placement play(double pitch_hz, int64_t samples) override;
  int64_t release_point(int64_t end) const override;
  int64_t now() const override;

 private:
  PulseSpeaker() = default;
  bool create_stream();  // without waiting
  bool open_stream();    // waiting until it is open
  void close_stream();
  int64_t now_locked() const;
  // Until the server has said where the stream is (again, when `fresh`).
  void await_timing(bool fresh);
  // Renders the voice on to `to` and writes it at the voice's position.
  void write_until(int64_t to);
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
  // The voice as far as written, and as it was at `committed_`, the last
  // point that no later note can change.
  std::unique_ptr<SpeakerVoice> voice_, committed_voice_;
  int64_t committed_ = 0;
  int64_t last_end_ = 0;  // end of the last note placed
  bool opened_ = false;   // no note placed yet in the stream
  // The last reading of the server's clock, and when it was taken.
  mutable int64_t last_heard_ = 0;
  mutable std::chrono::steady_clock::time_point last_heard_at_{};
  std::vector<int16_t> scratch_;
};

}  // namespace wordpal::sdl
