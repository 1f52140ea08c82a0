#include "sound_outputs.h"

#include <functional>

#include "sdl_audio_output.h"
#include "silent_output.h"
#ifdef WORDPAL_HAVE_PULSE
#include "pulse_output.h"
#endif

namespace wordpal::sdl {
namespace {

using host_common::SoundOutput;

// What opening an output knows: the SDL event for wake-ups, and whether a
// PulseAudio server has already failed to answer (then SDL's own driver for
// it is not tried either: it would wait for the same server).
struct OpenContext {
  Uint32 wake_event;
  bool pulse_failed;
  bool pulse_mute;  // it did not answer: ALSA's default may lead to it too
};

struct OutputRow {
  std::string_view name;
  std::function<std::unique_ptr<SoundOutput>(const OpenContext&, std::string& reason)> open;
};

const std::vector<OutputRow>& table() {
  static const std::vector<OutputRow> rows = {
#ifdef WORDPAL_HAVE_PULSE
      {"pulse",
       [](const OpenContext&, std::string& reason) -> std::unique_ptr<SoundOutput> {
         auto output = PulseOutput::start();
         if (!output) {
           reason = "PulseAudio: cannot start its client library";
           return nullptr;
         }
         if (output->ready(reason) != PulseOutput::Readiness::Playing) return nullptr;
         return output;
       }},
#endif
      {"sdl",
       [](const OpenContext& context, std::string& reason) -> std::unique_ptr<SoundOutput> {
         if (context.pulse_mute) {
           reason = "SDL: not tried, its drivers would wait for the same server";
           return nullptr;
         }
         std::string why;
         auto output = SdlAudioOutput::open(context.wake_event, context.pulse_failed, why);
         if (!output) reason = "SDL: " + why;
         return output;
       }},
      {"none",
       [](const OpenContext&, std::string&) -> std::unique_ptr<SoundOutput> {
         return std::make_unique<host_common::SilentOutput>();
       }},
  };
  return rows;
}

const OutputRow* find(std::string_view name) {
  for (const OutputRow& row : table()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string_view> sound_output_names() {
  std::vector<std::string_view> names;
  for (const OutputRow& row : table()) names.push_back(row.name);
  return names;
}

std::string sound_output_list() {
  std::string list;
  for (const OutputRow& row : table()) list += (list.empty() ? "" : ", ") + std::string(row.name);
  return list;
}

bool is_sound_output(std::string_view name) { return find(name) != nullptr; }

struct SoundChoice::Pending {
#ifdef WORDPAL_HAVE_PULSE
  std::unique_ptr<PulseOutput> pulse;
#endif
};

SoundChoice::SoundChoice(std::string asked, Uint32 wake_event)
    : asked_(std::move(asked)), wake_event_(wake_event), pending_(std::make_unique<Pending>()) {
#ifdef WORDPAL_HAVE_PULSE
  // The server is asked for a stream now, on its library's own thread, so
  // that it is playing by the first note; the window does not wait for it.
  const char* driver = SDL_getenv("SDL_AUDIODRIVER");
  const bool sdl_asked = driver && *driver;
  if (asked_ == "pulse" || (asked_.empty() && !sdl_asked)) pending_->pulse = PulseOutput::start();
#endif
}

SoundChoice::~SoundChoice() = default;

std::unique_ptr<SoundOutput> SoundChoice::finish(
    std::string& message, [[maybe_unused]] const std::function<void()>& interrupted) {
  message.clear();
  OpenContext context{wake_event_, false, false};
  std::vector<const OutputRow*> tries;
  if (!asked_.empty()) {
    tries.push_back(find(asked_));
  } else {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (!(driver && *driver) && find("pulse")) tries.push_back(find("pulse"));
    tries.push_back(find("sdl"));
  }
  std::string reasons;
#ifdef WORDPAL_HAVE_PULSE
  // A server that did not play at start may only be late (held up, or
  // started after the program): with nothing else to play on, its output
  // runs silently and tries again, so that the sound comes when it does.
  std::unique_ptr<PulseOutput> late;
#endif
  for (const OutputRow* row : tries) {
    if (row == nullptr) continue;
    std::string reason;
    std::unique_ptr<SoundOutput> output;
#ifdef WORDPAL_HAVE_PULSE
    if (row->name == "pulse" && pending_->pulse) {
      const auto readiness = pending_->pulse->ready(reason, interrupted);
      if (readiness == PulseOutput::Readiness::Playing) output = std::move(pending_->pulse);
      if (readiness == PulseOutput::Readiness::NoAnswer) context.pulse_mute = true;
      if (!output && asked_.empty()) late = std::move(pending_->pulse);
      pending_->pulse.reset();
    } else
#endif
    {
      output = row->open(context, reason);
    }
    if (output) return output;
    if (row->name == "pulse") context.pulse_failed = true;
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  if (!asked_.empty()) {
    message = "sound output \"" + asked_ + "\" cannot play: " + reasons;
    return nullptr;
  }
  message = "no sound (" + reasons + "); running silently";
#ifdef WORDPAL_HAVE_PULSE
  if (late) {
    message += ", trying the PulseAudio server again every 2 s";
    late->keep_trying();
    return late;
  }
#endif
  return std::make_unique<host_common::SilentOutput>();
}

}  // namespace wordpal::sdl
