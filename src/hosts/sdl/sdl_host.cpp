#include "sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "keyboard.h"
#include "speaker.h"
#include "video.h"
#include "key_translation.h"
#include "local_clock.h"
#include "poll_pacing.h"
#include "quiet_stderr.h"
#include "screen_view.h"
#include "signal_watch.h"
#include "sound_outputs.h"

namespace wordpal {
namespace {

// Keyboard polls cost the program's time; it is slept off in slices of this
// much, each ended at once by any event (a key reaches the key ring as it is
// typed), with the screen shown before each. Long slices keep a wait such as
// the title's asleep: a few wake-ups in all, not twenty a second.
constexpr int64_t kPollSliceUs = 1'000'000;

// The signal watch's wake-up: a quit event, which ends the host's next wait.
void post_quit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// SDL's video and event subsystems, for as long as the host lives.
class SdlVideoLibrary {
 public:
  bool open(std::string& error) {
    {
      host_common::QuietStderr quiet;
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
      }
    }
    open_ = true;
    // With no display SDL falls back on drivers that draw nowhere; take them
    // only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    for (const char* nowhere : {"offscreen", "dummy", "evdev"}) {
      if (driver && SDL_strcmp(driver, nowhere) == 0 && !(asked && SDL_strcmp(asked, nowhere) == 0)) {
        const char* x = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        if (x && *x) {
          error = std::string("no display: cannot open the X display \"") + x + "\"";
        } else if (wayland && *wayland) {
          error = std::string("no display: cannot open the Wayland display \"") + wayland + "\"";
        } else {
          error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        }
        return false;
      }
    }
    return true;
  }
  ~SdlVideoLibrary() {
    if (open_) SDL_Quit();
  }

 private:
  bool open_ = false;
};

class SdlHost final : public Host {
 public:
  SdlHost(host_common::SignalWatch& signals, std::string sound,
          std::shared_ptr<const host_common::VoiceBank> voice)
      : signals_(signals), sound_name_(std::move(sound)), voice_(std::move(voice)) {}
  ~SdlHost() override { signals_.disarm(); }

  bool open(std::string& error, SdlHostFailure& failure) {
    failure = SdlHostFailure::NoDisplay;
    if (!video_library_.open(error)) return false;
    if (signals_.signalled()) return false;  // ended before the window: none is opened
    if (!view_.open(error)) return false;
    SDL_StopTextInput();  // keys come as key events; no input method needed
    wake_event_ = SDL_RegisterEvents(1);
    sound_.emplace(sound_name_, wake_event_);
    // An output asked for by name plays or the run does not start.
    if (sound_->asked()) {
      speaker_ = sound_->finish(error);
      sound_.reset();
      if (!speaker_) {
        failure = SdlHostFailure::NoSound;
        return false;
      }
    }
    signals_.arm(&post_quit);
    return true;
  }

  void attach(const pc::Video& video, pc::Keyboard& keyboard) override {
    video_ = &video;
    keyboard_ = &keyboard;
  }

  int64_t time_of_day_us() override { return clock_.time_of_day_us() + spent_us_; }

  void spend(int64_t us) override { spent_us_ += us; }

  void poll_input(int64_t us) override {
    // Polls come in tight loops: events are taken once a slice, not at
    // every poll, which would cost more than the wait itself.
    if (polls_.charge(us)) sleep_off_polls(polls_.slice_us());
  }

  // Sleeps off the polls' cost down to below `keep`, or until a key comes.
  void sleep_off_polls(int64_t keep) {
    if (polls_.owed_us() <= 0) return;
    pump();
    show();
    polls_.sleep_off(
        keep,
        [this](int64_t owed_us) {
          const int64_t before = clock_.elapsed_us();
          int timeout_ms = static_cast<int>((owed_us + 999) / 1000);
          if (speaker_) timeout_ms = sooner(timeout_ms, sooner(ms_until_frame(), speaker_->ms_until_idle()));
          wait_event(timeout_ms);
          show();
          close_speaker_if_idle();
          return clock_.elapsed_us() - before;
        },
        [this] { return key_waiting(); });
    close_speaker_if_idle();
  }

  void wait_for_key() override {
    sleep_off_polls(1);  // what the last polls cost comes before this wait
    pump();
    while (!key_waiting()) {
      show();
      wait_event(speaker_ ? sooner(speaker_->ms_until_idle(), ms_until_frame()) : -1);
      close_speaker_if_idle();
    }
    show();
  }

  void tone(uint16_t /*frequency*/, uint16_t divisor, uint16_t units) override {
    sleep_off_polls(1);
    pump();
    if (!speaker_) {
      show();  // the first picture does not wait for the sound to open
      open_speaker();
    }
    const double pitch = pc::pit_pitch(divisor);
    const bool audible = pitch <= pc::kHighestAudibleHz;
    const int64_t samples = static_cast<int64_t>(units) * SpeakerSink::kSampleRate / 100;
    const auto placed = speaker_->play(audible ? pitch : 0.0, samples);  // cuts the voice
    voice_end_ = 0;
    // The frame that goes with this note appears as the note is heard, even
    // when the program has gone on to the next one by then.
    if (video_ != nullptr) frames_.push_back({placed.start, *video_});
    live_at_ = placed.end;
    const int64_t release = speaker_->release_point(placed.end);
    for (int64_t now = speaker_->now(); now < release; now = speaker_->now()) {
      show();
      speaker_->wake_at(release);
      wait_event(until_ms(std::min(release, next_frame_at())));
    }
    show();
  }

  // Decoded now, said once the last note placed is over (or now): the word
  // after the reward tune follows the tune as heard. One asked for with no
  // key read since the last follows that one instead of replacing it.
  void say(std::string_view name, std::string_view /*text*/) override {
    if (!voice_ || !voice_on_ || !sound_on_) return;
    auto pcm = voice_->decode(name);
    if (!pcm || pcm->rate <= 0 || pcm->samples.empty()) return;
    if (!speaker_) open_speaker();
    const int64_t now = speaker_->now();
    int64_t at = std::max(now, live_at_);
    if (!key_since_say_) at = std::max(at, voice_end_);
    key_since_say_ = false;
    const auto count = static_cast<int64_t>(pcm->samples.size());
    const int rate = pcm->rate;
    host_common::Utterance utterance{
        std::make_shared<const std::vector<int16_t>>(std::move(pcm->samples)), rate};
    speaker_->say(utterance, at);
    voice_end_ = at + count * SpeakerSink::kSampleRate / rate;
  }

  void sound_switched(bool on) override {
    sound_on_ = on;
    if (!on) cut_voice();
  }

  void trace(const TraceEvent& event) override {
    if (std::holds_alternative<trace::KeyRead>(event)) key_since_say_ = true;
  }

 private:
  using SpeakerSink = host_common::SoundOutput;

  void cut_voice() {
    if (speaker_) speaker_->cut_voice(speaker_->now());
    voice_end_ = 0;
  }
  struct Frame {
    int64_t at;  // on the speaker's timeline
    pc::Video screen;
  };

  // Closes the sound output after a quiet spell. Its clock may then start
  // again from nothing, so nothing waits on the old one.
  void close_speaker_if_idle() {
    if (!speaker_) return;
    speaker_->close_if_idle();
    if (speaker_->ms_until_idle() < 0) {
      frames_.clear();
      live_at_ = 0;
    }
  }

  int64_t next_frame_at() const { return frames_.empty() ? INT64_MAX : frames_.front().at; }

  // Milliseconds until the speaker's clock reaches `position`, rounded up.
  int until_ms(int64_t position) const {
    const int64_t left = std::max<int64_t>(0, position - speaker_->now());
    return static_cast<int>(std::min<int64_t>(left, SpeakerSink::kSampleRate * 3600) * 1000 /
                            SpeakerSink::kSampleRate) + 1;
  }

  // How long a wait may last before a frame is due; -1 when none waits.
  int ms_until_frame() const {
    if (!frames_.empty()) return until_ms(frames_.front().at);
    return live_at_ > speaker_->now() ? until_ms(live_at_) : -1;
  }

  // The sound opens at the first note, after the first picture is on the
  // screen (see sound_outputs.h for which output).
  void open_speaker() {
    std::string message;
    speaker_ = sound_->finish(message);
    sound_.reset();
    if (!message.empty()) std::fprintf(stderr, "wordpal: %s\n", message.c_str());
  }

  bool key_waiting() const { return keyboard_ != nullptr && keyboard_->pending(); }

  // Shows the latest frame whose note is being heard; the screen as it
  // stands once no frame waits for its note.
  void show() {
    if (!frames_.empty()) {
      const int64_t now = speaker_->now();
      const pc::Video* due = nullptr;
      while (!frames_.empty() && frames_.front().at <= now) {
        due_ = std::move(frames_.front().screen);
        due = &due_;
        frames_.pop_front();
      }
      if (due != nullptr) view_.present_if_changed(*due);
      if (!frames_.empty()) return;
    }
    // What the program drew after its last note waits for that note's end.
    if (speaker_ && live_at_ > speaker_->now()) return;
    if (video_ != nullptr) view_.present_if_changed(*video_);
  }

  // The shorter of two waits in milliseconds, -1 being no limit.
  static int sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

  // Waits up to `timeout_ms` (-1: no limit) for one event, then takes every
  // other waiting event too.
  void wait_event(int timeout_ms) {
    SDL_Event event;
    const int got = timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
    if (!got) return;
    handle(event);
    take_queued();  // the wait has just read the display's events
  }

  // Reads the display's events once, then handles all that are queued.
  // (SDL_PollEvent would read the display again for every event.)
  void pump() {
    SDL_PumpEvents();
    take_queued();
  }

  void take_queued() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        throw HostEnded{HostEndReason::UserQuit};
      case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
        if (key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT))) {
          if (!event.key.repeat) view_.toggle_fullscreen();
          return;
        }
        // Alt-V is the voice's switch, the host's alone, when there is a voice.
        if (voice_ && key.scancode == SDL_SCANCODE_V && (key.mod & KMOD_ALT)) {
          if (!event.key.repeat) {
            voice_on_ = !voice_on_;
            if (!voice_on_) cut_voice();
          }
          return;
        }
        if (keyboard_ == nullptr) return;
        if (const auto stroke = sdl::pc_keystroke(key.scancode, key.mod)) keyboard_->push(*stroke);
        return;
      }
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            view_.invalidate();
            break;
          default:
            break;
        }
        return;
      default:
        return;
    }
  }

  host_common::SignalWatch& signals_;
  // Declared in the order they must start; they stop in reverse.
  SdlVideoLibrary video_library_;
  sdl::ScreenView view_;
  std::string sound_name_;
  std::optional<sdl::SoundChoice> sound_;  // until the first note
  std::unique_ptr<host_common::SoundOutput> speaker_;
  std::deque<Frame> frames_;  // waiting for their notes to be heard
  int64_t live_at_ = 0;       // the end of the last note
  std::shared_ptr<const host_common::VoiceBank> voice_;  // null: no voice
  bool voice_on_ = true;        // Alt-V
  bool sound_on_ = true;        // the program's Alt-S
  bool key_since_say_ = true;   // the next utterance replaces, not follows
  int64_t voice_end_ = 0;       // where the last utterance ends on the timeline
  pc::Video due_;
  host_common::LocalClock clock_;
  Uint32 wake_event_ = 0;

  const pc::Video* video_ = nullptr;
  pc::Keyboard* keyboard_ = nullptr;
  int64_t spent_us_ = 0;
  host_common::PollPacing polls_{kPollSliceUs};
};

}  // namespace

std::unique_ptr<Host> make_sdl_host(host_common::SignalWatch& signals, const std::string& sound,
                                    std::string& error, SdlHostFailure& failure,
                                    std::shared_ptr<const host_common::VoiceBank> voice) {
  // The ending signals are ours (see SignalWatch), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's framebuffer is drawn on the processor (see ScreenView); SDL
  // would otherwise back it with an OpenGL texture, which costs a second and
  // 80 MB to start where OpenGL itself runs in software.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A child's program left at its menu should not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  auto host = std::make_unique<SdlHost>(signals, sound, std::move(voice));
  if (!host->open(error, failure)) return nullptr;
  return host;
}

}  // namespace wordpal
