/*
 * Places an utterance on the output timeline: at the later of the time it was asked for and the
 * earliest the output allows, with its leading silence cut down to kVoiceKeptSilenceMs when it
 * starts late into quiet. HeldUtterance keeps a single utterance until take() starts it.
 */
#include "voice_start.h"

#include <algorithm>
#include <cstdlib>

namespace wordpal::host_common {

VoiceStart start_voice(const Utterance& utterance, int64_t asked, int64_t earliest,
                       int64_t quiet_from) {
  VoiceStart start{utterance, std::max(asked, earliest)};
  if (start.at <= asked || quiet_from > start.at || !utterance.samples) return start;
  const auto& s = *utterance.samples;
  std::size_t sound = utterance.from;
  while (sound < s.size() && std::abs(int(s[sound])) < kVoiceQuietAmplitude) ++sound;
  // Example: at 44100 samples a second, 44100 * 5 / 1000 = 220 samples of silence are kept.
  const auto kept = static_cast<std::size_t>(int64_t{utterance.rate} * kVoiceKeptSilenceMs / 1000);
  if (sound >= s.size() || sound <= utterance.from + kept) return start;
  const auto skip = sound - utterance.from - kept;
  start.utterance.from += skip;
  return start;
}

std::optional<VoiceStart> HeldUtterance::take(int64_t earliest) {
  if (!held_) return std::nullopt;
  const Held held = *held_;
  held_.reset();
  return start_voice(held.utterance, held.asked, earliest, earliest);
}

}  // namespace wordpal::host_common
