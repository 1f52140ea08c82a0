#include "sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "event_pump.h"
#include "frame_schedule.h"
#include "keyboard.h"
#include "local_clock.h"
#include "poll_pacing.h"
#include "screen_view.h"
#include "signal_watch.h"
#include "spoken_prompt.h"
#include "utterance_order.h"
#include "sound_outputs.h"
#include "speaker.h"
#include "video.h"
#include "video_library.h"
#include "voice_bank.h"

namespace wordpal {
namespace {

using host_common::SoundOutput;

// Keyboard polls cost the program's time; it is slept off in slices of this
// much, each ended at once by any event (a key reaches the key ring as it is
// typed), with the screen shown before each. Long slices keep a wait such as
// the title's asleep: a few wake-ups in all, not twenty a second.
constexpr int64_t kPollSliceUs = 1'000'000;

// The shorter of two waits in milliseconds, -1 being no limit.
int sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

// The desktop host: the window, its events, the sound output and the poll
// pacing, each a part of its own; this class only says when each acts.
class SdlHost final : public Host {
 public:
  SdlHost(host_common::SignalWatch& signals, std::string sound, DesktopVoice voice,
          std::optional<int64_t> scan_step_us, bool two_switches)
      : signals_(signals), sound_name_(std::move(sound)), voice_choice_(std::move(voice)) {
    if (scan_step_us || two_switches) events_.use_switches(scan_step_us);
    if (voice_choice_.on) load_voice();
  }
  ~SdlHost() override { signals_.disarm(); }

  bool open(std::string& error, SdlHostFailure& failure) {
    failure = SdlHostFailure::NoDisplay;
    if (!video_library_.open(error)) return false;
    if (signals_.signalled()) return false;  // ended before the window: none is opened
    if (!view_.open(error)) return false;
    SDL_StopTextInput();  // keys come as key events; no input method needed
    // Alt-V is the voice's switch, the host's alone, when there can be a voice.
    if (voice_choice_.load) {
      events_.on_alt_v([this] {
        voice_choice_.on = !voice_choice_.on;
        if (voice_choice_.on) {
          load_voice();
        } else {
          cut_voice();
        }
        if (voice_choice_.switched) voice_choice_.switched(voice_choice_.on);
        tell_switches_about_voice();
      });
      events_.on_f12([this] { hear_again(); });
      events_.on_hear_again_rest([this](bool resting) { view_.show_hear_again(resting); });
      tell_switches_about_voice();
    }
    sound_.emplace(sound_name_, SDL_RegisterEvents(1));
    // An output asked for by name plays or the run does not start.
    if (sound_->asked()) {
      speaker_ = sound_->finish(error, [] {});
      sound_.reset();
      if (!speaker_) {
        failure = SdlHostFailure::NoSound;
        return false;
      }
    }
    signals_.arm(&sdl::EventPump::post_quit);
    return true;
  }

  void attach(const pc::Video& video, pc::Keyboard& keyboard) override {
    video_ = &video;
    events_.attach(keyboard);
  }

  int64_t time_of_day_us() override { return clock_.time_of_day_us() + spent_us_; }

  void spend(int64_t us) override { spent_us_ += us; }

  void poll_input(int64_t us) override {
    // Polls come in tight loops: events are taken once a slice, not at
    // every poll, which would cost more than the wait itself.
    if (polls_.charge(us)) sleep_off_polls(polls_.slice_us());
  }

  void wait_for_key() override {
    sleep_off_polls(1);  // what the last polls cost comes before this wait
    events_.pump();
    events_.program_waits(true);
    while (!events_.key_waiting()) {
      show();
      events_.wait(speaker_ ? sooner(speaker_->ms_until_idle(), ms_until_frame()) : -1);
      close_speaker_if_idle();
    }
    events_.program_waits(false);
    show();
  }

  void tone(uint16_t /*frequency*/, uint16_t divisor, uint16_t units) override {
    sleep_off_polls(1);
    events_.pump();
    if (!speaker_) {
      show();  // the first picture does not wait for the sound to open
      open_speaker();
    }
    const double pitch = pc::pit_pitch(divisor);
    const bool audible = pitch <= pc::kHighestAudibleHz;
    const int64_t samples = static_cast<int64_t>(units) * SoundOutput::kSampleRate / 100;
    const auto placed = speaker_->play(audible ? pitch : 0.0, samples);  // cuts the voice
    voice_end_ = 0;
    // The frame that goes with this note appears as the note is heard.
    if (video_ != nullptr) frames_.add(placed.start, *video_);
    frames_.note_ends_at(placed.end);
    const int64_t release = speaker_->release_point(placed.end);
    for (int64_t now = speaker_->now(); now < release; now = speaker_->now()) {
      show();
      speaker_->wake_at(release);
      events_.wait(until_ms(std::min(release, frames_.next_change(now))));
    }
    show();
  }

  // Decoded now, said once the last note placed is over (or now): the word
  // after the reward tune follows the tune as heard. One asked for with no
  // key read since the last follows that one instead of replacing it.
  void say(std::string_view name, std::string_view text, Saying part) override {
    prompt_.said(name, text, part);
    if (part == Saying::Prompt) events_.new_prompt();
    say_clip(name);
  }

  void say_prompt_again() override {
    for (const wordpal::Utterance& u : prompt_.parts()) say_clip(u.name);
  }

  // The window stays until the last utterance ("Goodbye") is heard, for at
  // most kFarewellLingerUs; a close or a signal still ends it at once.
  void program_ended() override {
    if (!speaker_ || voice_end_ <= 0) return;
    const int64_t linger = kFarewellLingerUs * SoundOutput::kSampleRate / 1'000'000;
    const int64_t until = std::min(voice_end_, speaker_->now() + linger);
    for (int64_t now = speaker_->now(); now < until; now = speaker_->now()) {
      show();
      speaker_->wake_at(until);
      events_.wait(until_ms(until));
    }
  }

 private:
  // F12: the prompt again, replacing whatever is said now.
  void hear_again() {
    if (!speaker_) return;  // nothing said yet: the sound opens at the first note
    utterance_order_.hear_again();
    say_prompt_again();
  }

  // Decoded now, said once the last note placed is over (or now): the word
  // after the reward tune follows the tune as heard. One asked for with no
  // key read since the last follows that one instead of replacing it.
  void say_clip(std::string_view name) {
    // Asked whether or not it is heard, as every host asks it.
    const bool follows = utterance_order_.next_follows();
    if (!voice_ || !voice_choice_.on || !sound_on_) return;
    std::string problem;
    auto pcm = voice_->decode(name, &problem);
    // A clip found damaged only now is named once; what stood behind it (the
    // built-in voice's clip) is said instead, when there is one.
    if (!problem.empty() && told_damaged_.emplace(name).second) {
      std::fprintf(stderr, "wordpal: %s\n", problem.c_str());
    }
    if (!pcm || pcm->rate <= 0 || pcm->samples.empty()) return;
    if (!speaker_) open_speaker();
    const int64_t now = speaker_->now();
    int64_t at = std::max(now, frames_.last_note_end());
    if (follows) at = std::max(at, voice_end_);
    const int rate = pcm->rate;
    host_common::Utterance utterance{
        std::make_shared<const std::vector<int16_t>>(std::move(pcm->samples)), rate};
    // The output may start it later than asked (a lead ahead of what is
    // heard): the next follows where it really ends.
    voice_end_ = speaker_->say(utterance, at);
  }

 public:
  void sound_switched(bool on) override {
    sound_on_ = on;
    if (!on) cut_voice();
    tell_switches_about_voice();
  }

  void trace(const TraceEvent& event) override {
    if (std::holds_alternative<trace::KeyRead>(event)) utterance_order_.key_read();
  }

 private:
  // The bank, once: the first time the voice is on.
  void load_voice() {
    if (!voice_ && voice_choice_.load) voice_ = voice_choice_.load();
  }

  // The switches offer "hear it again" only where it can be heard.
  void tell_switches_about_voice() { events_.voice_heard(voice_choice_.on && voice_ && sound_on_); }

  void cut_voice() {
    if (speaker_) speaker_->cut_voice(speaker_->now());
    voice_end_ = 0;
  }

  // Sleeps off the polls' cost down to below `keep`, or until a key comes.
  void sleep_off_polls(int64_t keep) {
    if (polls_.owed_us() <= 0) return;
    events_.pump();
    show();
    polls_.sleep_off(
        keep,
        [this](int64_t owed_us) {
          const int64_t before = clock_.elapsed_us();
          int timeout_ms = static_cast<int>((owed_us + 999) / 1000);
          if (speaker_)
            timeout_ms = sooner(timeout_ms, sooner(ms_until_frame(), speaker_->ms_until_idle()));
          events_.wait(timeout_ms);
          show();
          close_speaker_if_idle();
          return clock_.elapsed_us() - before;
        },
        [this] { return events_.key_waiting(); });
    close_speaker_if_idle();
  }

  // The sound opens at the first note, after the first picture is on the
  // screen (see sound_outputs.h for which output).
  void open_speaker() {
    std::string message;
    // A close or a signal meanwhile ends the run at once.
    speaker_ = sound_->finish(message, [this] { events_.pump(); });
    sound_.reset();
    if (!message.empty()) std::fprintf(stderr, "wordpal: %s\n", message.c_str());
  }

  void close_speaker_if_idle() {
    if (speaker_) speaker_->close_if_idle();
  }

  // Milliseconds until the output's clock reaches `position`, rounded up.
  int until_ms(int64_t position) const {
    const int64_t left = std::max<int64_t>(0, position - speaker_->now());
    return static_cast<int>(std::min<int64_t>(left, SoundOutput::kSampleRate * 3600) * 1000 /
                            SoundOutput::kSampleRate) +
           1;
  }

  // How long a wait may last before the screen is due to change; -1 when
  // nothing waits.
  int ms_until_frame() const {
    const int64_t at = frames_.next_change(speaker_->now());
    return at == INT64_MAX ? -1 : until_ms(at);
  }

  // Shows the latest frame whose note is being heard; the screen as it
  // stands once no frame waits for its note.
  void show() {
    if (speaker_) {
      const int64_t now = speaker_->now();
      if (const pc::Video* due = frames_.take_due(now)) view_.present_if_changed(*due);
      if (frames_.holding(now)) return;
    }
    if (video_ != nullptr) view_.present_if_changed(*video_);
  }

  host_common::SignalWatch& signals_;
  std::string sound_name_;
  // Declared in the order they must start; they stop in reverse.
  sdl::VideoLibrary video_library_;
  sdl::ScreenView view_;
  sdl::EventPump events_{view_};
  std::optional<sdl::SoundChoice> sound_;  // until the first note
  std::unique_ptr<SoundOutput> speaker_;
  sdl::FrameSchedule frames_;
  DesktopVoice voice_choice_;                            // on or off: Alt-V
  std::shared_ptr<const host_common::VoiceBank> voice_;  // loaded: null until the voice is on
  std::set<std::string, std::less<>> told_damaged_;      // clips named as damaged
  bool sound_on_ = true;                                 // the program's Alt-S
  host_common::UtteranceOrder utterance_order_;          // follows or replaces
  host_common::SpokenPrompt prompt_;                     // said again at F12
  int64_t voice_end_ = 0;  // where the last utterance ends on the timeline
  host_common::LocalClock clock_;
  host_common::PollPacing polls_{kPollSliceUs};
  const pc::Video* video_ = nullptr;
  int64_t spent_us_ = 0;
};

}  // namespace

std::unique_ptr<Host> make_sdl_host(host_common::SignalWatch& signals, const std::string& sound,
                                    std::string& error, SdlHostFailure& failure, DesktopVoice voice,
                                    std::optional<int64_t> scan_step_us, bool two_switches) {
  // The ending signals are ours (see SignalWatch), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's framebuffer is drawn on the processor (see ScreenView); SDL
  // would otherwise back it with an OpenGL texture, which costs a second and
  // 80 MB to start where OpenGL itself runs in software.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A child's program left at its menu should not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  auto host =
      std::make_unique<SdlHost>(signals, sound, std::move(voice), scan_step_us, two_switches);
  if (!host->open(error, failure)) return nullptr;
  return host;
}

}  // namespace wordpal
