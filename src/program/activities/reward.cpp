// The frames go 2, 3, 1 five times over and then frame 1 once more, so the
// picture ends where activity 4 can XOR it away. With the sound off each note
// becomes a rest of the same length: the animation keeps its pace.

#include "activities/reward.h"

#include "activities/screen_layout.h"

namespace wordpal {

void reward(Program& p, Activity activity) {
  const PicturePlace place = picture_place(activity);
  for (std::size_t i = 0; i < kRewardTune.size(); ++i) {
    const auto frame = static_cast<int16_t>(((i + 1) % 3) + 1);
    show_word_picture(p, place, frame);
    const Note note = kRewardTune[i];
    play_note(p, p.state.sound_on == 1 ? note : Note{REST_NOTE, note.duration});
  }
  show_word_picture(p, place, 1);
}

}  // namespace wordpal
