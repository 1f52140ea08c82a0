// The position moves on before the first shuffle, so the first pass after
// entering shows positions 1 to 49 of its shuffle (49 words) and passes over
// position 0; every later pass shows all 50. Kept as the program has always
// behaved.

#include "activities/show_picture_and_word.h"

#include <span>

#include "activities/screen_layout.h"
#include "input/keyboard_input.h"
#include "screen/picture_loading.h"
#include "sound/speaker_sounds.h"
#include "speech/utterances.h"
#include "vocab/random_order.h"
#include "vocab/vocabulary.h"

namespace wordpal {

void run_show_picture_and_word(Program& p, int16_t step) {
  ProgramState& s = p.state;
  int16_t position = 0;  // in word_order, stepped in 16-bit arithmetic
  bool started = false;
  const int16_t frame = 1;
  for (;;) {
    position = static_cast<int16_t>(position + step);
    if (position >= WORD_COUNT) {  // at 50, not above it as in the quiz
      position = 0;
      started = false;
    }
    if (!started) {
      flush_keyboard(p);
      shuffle_order(p, s.word_order.data(), WORD_COUNT);
    }
    const int16_t w = s.word_order[position];
    load_picture(p, std::span<uint8_t>(s.word_picture), word_names[w]);
    show_word_picture(p, PicturePlace::PictureScreen, frame);
    flush_keyboard(p);  // keys typed while the picture was read and drawn
    show_word(p, w);
    speak(p, SpeechEvent::WordAppears, {word_utterance(w)});

    int16_t key;
    for (;;) {
      key = get_key(p);
      if (key == kKeySpace || key == kKeyEsc) break;
      if (key != 0) {  // extended keys are passed over quietly
        beep_bad_key(p);
        speak(p, SpeechEvent::StrayKey);
      }
    }
    started = true;
    if (key == kKeyEsc) return;
  }
}

}  // namespace wordpal
