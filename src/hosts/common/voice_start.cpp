#include "voice_start.h"

#include <algorithm>
#include <cstdlib>

namespace wordpal::host_common {

VoiceStart start_voice(const Utterance& utterance, int64_t asked, int64_t earliest,
                       int output_rate) {
  VoiceStart start{utterance, std::max(asked, earliest)};
  const int64_t late = start.at - asked;
  if (late <= 0 || !utterance.samples || utterance.rate <= 0 || output_rate <= 0) return start;
  const auto& s = *utterance.samples;
  std::size_t sound = utterance.from;
  while (sound < s.size() && std::abs(int(s[sound])) < kVoiceQuietAmplitude) ++sound;
  const auto kept = static_cast<std::size_t>(int64_t{utterance.rate} * kVoiceKeptSilenceMs / 1000);
  if (sound >= s.size() || sound <= utterance.from + kept) return start;
  // Counted in whole recorded samples: the rest is heard as it would have
  // been, only sooner.
  const int64_t late_recorded = late * utterance.rate / output_rate;
  const auto skip = static_cast<std::size_t>(
      std::min<int64_t>(late_recorded, static_cast<int64_t>(sound - utterance.from - kept)));
  start.utterance.from += skip;
  return start;
}

std::optional<VoiceStart> HeldUtterance::take(int64_t earliest, int output_rate) {
  if (!held_) return std::nullopt;
  const Held held = *held_;
  held_.reset();
  return start_voice(held.utterance, held.asked, earliest, output_rate);
}

}  // namespace wordpal::host_common
