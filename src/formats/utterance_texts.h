#pragma once
// What the program can say aloud, each utterance by the name of its clip in
// the voice bank. The texts are the words' (vocabulary.h) as written, and
// the menu's and screens' texts as said: the built-in bank is made from the
// built-in words' (scripts/voice), the picture tool packs it by their names,
// and both are checked against them.

#include <cstdint>
#include <string>
#include <vector>

#include "vocabulary.h"

namespace wordpal {

// What an utterance is to the child, for a host that says the prompt again
// when asked (a key, a button, a script step).
enum class Saying {
  Prompt,        // a new prompt: what the child is asked or shown now
  PromptGoesOn,  // the prompt's next part (activity 4's question after its sentence)
  Aside,         // said once, never again on request ("Try again", "Goodbye")
};

struct Utterance {
  std::string name;  // the clip's name, e.g. "word-candle"
  std::string text;  // as written on the screen, or as said where nothing is written
};

// Word w as written under its picture.
Utterance word_utterance(const Vocabulary& v, int16_t w);
// Activity 4's sentence, question, and answer sentence with the word in it.
Utterance sentence_utterance(const Vocabulary& v, int16_t w);
Utterance question_utterance(const Vocabulary& v, int16_t w);
Utterance answer_utterance(const Vocabulary& v, int16_t w);
// Menu entry 1 to 4 as the arrow lands on it, in a child's words, or the
// door (entry 5), "Stop playing".
Utterance menu_utterance(const Vocabulary& v, int16_t entry);
// Said as the door is chosen, before the window goes.
Utterance goodbye_utterance(const Vocabulary& v);
// Said after a wrong answer's buzz, before the question again.
Utterance try_again_utterance(const Vocabulary& v);

// Every utterance the bank holds, in a fixed order: the menu, "Goodbye" and
// "Try again", then per word its word, sentence, question and answer.
std::vector<Utterance> all_utterances(const Vocabulary& v);

}  // namespace wordpal
