// The position moves on before the first shuffle, so the first pass after
// entering shows positions 1 to n - 1 of its shuffle (n - 1 of the n words)
// and passes over position 0; every later pass shows all n. Kept as the program has always
// behaved.

#include "activities/show_picture_and_word.h"

#include <span>

#include "activities/positions.h"
#include "activities/screen_layout.h"
#include "input/keyboard_input.h"
#include "screen/picture_loading.h"
#include "sound/speaker_sounds.h"
#include "speech/utterances.h"
#include "vocab/random_order.h"
#include "vocabulary.h"

namespace wordpal {

void run_show_picture_and_word(Program& p, int16_t step) {
  ProgramState& s = p.state;
  const int16_t count = s.vocabulary.count();
  int16_t position = 0;  // in word_order, stepped in 16-bit arithmetic
  bool started = false;
  const int16_t frame = 1;
  for (;;) {
    position = next_show_position(position, step, count);
    if (position == 0) started = false;  // at n, not above it as in the quiz
    if (!started) {
      flush_keyboard(p);
      shuffle_order(p, s.word_order.data(), count);
    }
    const int16_t w = s.word_order[position];
    load_picture(p, std::span<uint8_t>(s.word_picture), s.vocabulary.words[w].picture.c_str());
    show_word_picture(p, PicturePlace::PictureScreen, frame);
    flush_keyboard(p);  // keys typed while the picture was read and drawn
    show_word(p, w);
    speak(p, SpeechEvent::WordAppears, {word_utterance(s.vocabulary, w)});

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
