#pragma once
// What the voice says, moment by moment: one table. The prompt is what the
// child is asked or shown now (the menu entry under the arrow, the word
// shown, activity 3's word, activity 4's sentence and question, and after an
// answer the answer); the host keeps it to say it again when asked.
//
//   moment            event           said
//   menu              arrow lands     the entry (a new prompt; the door: "Stop playing")
//   menu              door chosen     "Goodbye" (the window stays until it is heard)
//   activity 1        word appears    the word (a new prompt)
//   activity 2        word appears    the word (a new prompt), at the question and at Space
//   activity 3        question        the word asked for (a new prompt); Space says nothing
//   activity 4        question        the sentence, then the question (a new prompt)
//   activity 1 to 4   stray key       the beep, then the prompt again
//   activity 2 to 4   wrong answer    the buzz, "Try again", the prompt again
//   activity 2 to 4   fourth wrong    the give-up tune, the answer (a new prompt)
//   activity 2 to 4   right answer    the tune, the answer (a new prompt)
//   anywhere          hear it again   the prompt again (the host's key, button
//                                     or script step; the program never sees it)
//
// The answer is the word in activities 2 and 3 and the answer sentence in
// activity 4. The sounds are the program's own and are not changed by this;
// what is said comes after them, never in their place.

#include <cstdint>
#include <span>

namespace wordpal {

enum class SpeechEvent : uint8_t {
  ArrowLands,
  DoorChosen,
  WordAppears,
  Question,
  StrayKey,
  WrongAnswer,
  GaveUp,
  RightAnswer,
  HearAgain,
};

// What an event calls for, in order.
enum class Said : uint8_t {
  News,         // what the moment brings, as the new prompt
  TryAgain,     // "Try again", said once
  Goodbye,      // "Goodbye", said once
  PromptAgain,  // the prompt as it stands
};

// The table's row for `event`.
std::span<const Said> said_for(SpeechEvent event);

}  // namespace wordpal
