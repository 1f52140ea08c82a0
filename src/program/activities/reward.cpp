// The frames go 2, 3, 1 five times over and then frame 1 once more, so the
// picture ends where activity 4 can XOR it away. With the sound off each note
// becomes a rest of the same length: the animation keeps its pace.

#include "activities/reward.h"

#include "activities/screen_layout.h"

namespace wordpal {

void reward(Program& p, int16_t activity) {
  for (int16_t i = 0; i < static_cast<int16_t>(reward_frequencies.size()); ++i) {
    const auto frame = static_cast<int16_t>(((i + 1) % 3) + 1);
    show_word_picture(p, activity, frame);
    const auto duration = static_cast<uint16_t>(reward_durations[i]);
    if (p.state.sound_on == 1) {
      play_tone(p, static_cast<uint16_t>(reward_frequencies[i]), duration);
    } else {
      play_tone(p, REST_NOTE, duration);
    }
  }
  show_word_picture(p, activity, 1);
}

}  // namespace wordpal
