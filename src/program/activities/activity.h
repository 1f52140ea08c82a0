#pragma once
// The four activities, numbered as their menu entries.

#include <cstdint>

namespace wordpal {

enum class Activity : int16_t {
  ShowPictureAndWord = 1,  // "Show Picture and Word"
  ChooseWord = 2,          // "Given Picture, Choose Word"
  ChoosePicture = 3,       // "Given Word, Choose Picture"
  AnswerQuestion = 4,      // "Read Sentence, Answer Question"
};

}  // namespace wordpal
