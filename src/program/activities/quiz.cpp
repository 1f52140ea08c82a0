// The quiz walks word_order by 4, wrapping as next_quiz_position says. The last prompt takes Ctrl-S (13h)
// exactly as Alt-R, since both reach it as 13h. Both kept as they have always
// been.

#include "activities/quiz.h"

#include <cstring>
#include <span>

#include "activities/positions.h"
#include "activities/reward.h"
#include "activities/screen_layout.h"
#include "input/keyboard_input.h"
#include "screen/picture_loading.h"
#include "screen/video_services.h"
#include "sound/speaker_sounds.h"
#include "speech/announcements.h"
#include "speech/utterances.h"
#include "vocab/option_mixing.h"
#include "vocabulary.h"

namespace wordpal {
namespace {

constexpr int16_t kOptions = 4;
constexpr int16_t kTries = 4;
constexpr int16_t kMixPasses = 300;

void load_word_picture(Program& p, int16_t word) {
  load_picture(p, std::span<uint8_t>(p.state.word_picture),
               p.state.vocabulary.words[word].picture.c_str());
}

// Activity 4's sentence screen: sentence, question, and the answer line of
// prefix, option picture and tail.
void put_up_sentence_screen(Program& p, int16_t target, int16_t first_option) {
  const VocabularyWord& words = p.state.vocabulary.words[target];
  clear_screen(p);
  load_word_picture(p, first_option);
  set_cursor(p, 5, 2);
  print_text(p, "%s\n", {words.sentence.c_str()});
  set_cursor(p, 8, 2);
  print_text(p, "%s\n", {words.question.c_str()});
  set_cursor(p, 15, 2);
  print_text(p, "%s\n", {words.answer_prefix.c_str()});
  p.state.answer_prefix_length = static_cast<int16_t>(std::strlen(words.answer_prefix.c_str()));
  show_word_picture(p, PicturePlace::AnswerGap, 1);
  set_cursor(p, 15, static_cast<int16_t>(p.state.answer_prefix_length + 17));
  print_text(p, "%s\n", {words.answer_tail.c_str()});
}

// After a right answer in activity 4: the picture leaves the gap, 17 blanks
// erase the tail (past column 39 they go on at the start of row 16) and the
// word and tail follow the prefix as one sentence.
void complete_answer_sentence(Program& p, int16_t target) {
  show_word_picture(p, PicturePlace::LeaveAnswerGap, 1);
  set_cursor(p, 15, static_cast<int16_t>(p.state.answer_prefix_length + 17));
  print_text(p, "                 ");
  set_cursor(p, 15, static_cast<int16_t>(p.state.answer_prefix_length + 2));
  const VocabularyWord& words = p.state.vocabulary.words[target];
  print_text(p, " %s%s\n", {words.word.c_str(), words.answer_tail.c_str()});
}

// The answer as said: activity 4's answer sentence, else the word.
Utterance spoken_answer(const Vocabulary& v, Activity activity, int16_t target) {
  return activity == Activity::AnswerQuestion ? answer_utterance(v, target)
                                              : word_utterance(v, target);
}

}  // namespace

void run_quiz(Program& p, Activity activity, int16_t step) {
  const bool picture_answer =
      activity == Activity::ChoosePicture || activity == Activity::AnswerQuestion;
  auto& order = p.state.word_order;
  const Vocabulary& v = p.state.vocabulary;
  const int16_t count = v.count();
  // A position in word_order, from 1, stepped and wrapped in 16-bit arithmetic.
  int16_t position = 0;
  bool repeat = false;
  int16_t target = 0;
  const int16_t frame = 1;

  for (;;) {
    // Next question, or the same one again after Alt-R.
    if (!repeat) {
      position = next_quiz_position(position, step, count);
      target = order[position - 1];
    }
    int16_t wrong = 0;
    arrange_options(p, position);
    mix_order(p, count, kOptions, position, kMixPasses);
    int16_t choice = 0;
    bool answer_shown = false;

    switch (activity) {
      case Activity::ChooseWord:
        load_word_picture(p, target);
        show_word_picture(p, PicturePlace::PictureScreen, frame);
        show_word(p, order[position - 1]);  // option 0, not always the target
        speak(p, SpeechEvent::Question, {word_utterance(v, order[position - 1])});
        break;
      case Activity::ChoosePicture:
        load_word_picture(p, order[position - 1]);
        show_word_picture(p, PicturePlace::PictureScreen, frame);
        show_word(p, target);
        speak(p, SpeechEvent::Question, {word_utterance(v, target)});
        announce_option(p, order[position - 1]);
        break;
      case Activity::AnswerQuestion:
        put_up_sentence_screen(p, target, order[position - 1]);
        // Asked together, the question follows the sentence.
        speak(p, SpeechEvent::Question,
              {sentence_utterance(v, target), question_utterance(v, target)});
        announce_option(p, order[position - 1]);
        break;
      default: break;
    }

    while (wrong < kTries) {
      flush_keyboard(p);
      for (;;) {
        const int16_t key = get_key(p);
        if (key == kKeyEnter) break;
        if (key == kKeyEsc) return;
        if (key == kKeySpace) {
          choice = static_cast<int16_t>((choice + 1) % kOptions);
          const auto index = static_cast<int16_t>((position + choice - 1) % count);
          if (activity == Activity::ChooseWord) {
            show_word(p, order[index]);
            speak(p, SpeechEvent::WordAppears, {word_utterance(v, order[index])});
          } else {
            load_word_picture(p, order[index]);
            show_word_picture(p, picture_place(activity), frame);
            announce_option(p, order[index]);
          }
        } else if (key != 0) {
          beep_bad_key(p);
          speak(p, SpeechEvent::StrayKey);
        }
        flush_keyboard(p);
      }
      // Judged by word number; a wrong option stays shown and Space moves on
      // from it.
      const auto index = static_cast<int16_t>((position + choice - 1) % count);
      if (order[index] == target) {
        if (picture_answer) answer_shown = true;
        announce_right(p);
        break;
      }
      announce_wrong(p);
      sound_wrong(p);
      ++wrong;
      if (wrong < kTries) speak(p, SpeechEvent::WrongAnswer);
    }

    flush_keyboard(p);
    if (wrong == kTries) sound_give_up(p);
    flush_keyboard(p);
    if (activity == Activity::ChooseWord && wrong == kTries) show_word(p, target);
    if (picture_answer && !answer_shown) {
      load_word_picture(p, target);
      show_word_picture(p, picture_place(activity), frame);
    }
    // Given up: the right answer is in place, and said as a right answer's is.
    if (wrong == kTries) speak(p, SpeechEvent::GaveUp, {spoken_answer(v, activity, target)});
    flush_keyboard(p);
    if (wrong < kTries) {
      reward(p, activity);
      flush_keyboard(p);
      if (activity == Activity::AnswerQuestion) complete_answer_sentence(p, target);
      speak(p, SpeechEvent::RightAnswer, {spoken_answer(v, activity, target)});
    }
    flush_keyboard(p);

    const int16_t key = get_answer_key(p);
    if (key == kKeyEsc) return;
    repeat = (key == kKeyRepeat);
  }
}

}  // namespace wordpal
