#pragma once
// What the program can say aloud, each utterance by the name of its clip in
// the voice bank. The texts are the program's own, from the word records and
// the menu table: the bank is made from them (scripts/voice), the picture
// tool packs it by their names, and both are checked against them.

#include <cstdint>
#include <string>
#include <vector>

namespace wordpal {

struct Utterance {
  std::string name;  // the clip's name, e.g. "word-candle"
  std::string text;  // as written on the screen
};

// Word w as written under its picture.
Utterance word_utterance(int16_t w);
// Activity 4's sentence, question, and answer sentence with the word in it.
Utterance sentence_utterance(int16_t w);
Utterance question_utterance(int16_t w);
Utterance answer_utterance(int16_t w);
// Menu entry 1 to 4, or the door (entry 5), spoken "Goodbye".
Utterance menu_utterance(int16_t entry);

// Every utterance the bank holds, in a fixed order: the menu, then per word
// its word, sentence, question and answer.
std::vector<Utterance> all_utterances();

}  // namespace wordpal
