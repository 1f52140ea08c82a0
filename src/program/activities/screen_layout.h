#pragma once
// Where the activities put a word's picture and its caption: the picture
// screen of activities 1 to 3 and the answer gap of activity 4.

#include <cstdint>

#include "activities/activity.h"
#include "state/program.h"

namespace wordpal {

// Where show_word_picture puts the word picture.
enum class PicturePlace {
  PictureScreen,   // (96, 60): activities 1 to 3
  AnswerGap,       // activity 4's gap in the answer line
  LeaveAnswerGap,  // XORed at the gap, so that the picture drawn there goes
};

// The place an activity's pictures stand.
constexpr PicturePlace picture_place(Activity activity) {
  return activity == Activity::AnswerQuestion ? PicturePlace::AnswerGap
                                              : PicturePlace::PictureScreen;
}

void show_word_picture(Program& p, PicturePlace place, int16_t frame);
// The word's text, centred in the caption field on row 16.
void show_word(Program& p, int16_t word);
// Blanks the 20-column caption field and writes `text` centred in it.
void show_caption(Program& p, const char* text, int16_t length);

}  // namespace wordpal
