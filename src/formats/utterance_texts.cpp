#include "utterance_texts.h"

#include <cctype>

#include "menu_layout.h"
#include "word_list.h"

namespace wordpal {
namespace {

// The word as it names clips: lower case ("TV" is "tv").
std::string clip_word(int16_t w) {
  std::string word = word_names[w];
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

}  // namespace

Utterance word_utterance(int16_t w) { return {"word-" + clip_word(w), word_names[w]}; }

Utterance sentence_utterance(int16_t w) { return {"sentence-" + clip_word(w), sentences[w]}; }

Utterance question_utterance(int16_t w) { return {"question-" + clip_word(w), questions[w]}; }

Utterance answer_utterance(int16_t w) { return {"answer-" + clip_word(w), answer_sentence(w)}; }

Utterance menu_utterance(int16_t entry) {
  const std::string name = entry == kMenuDoorEntry ? "menu-door" : "menu-" + std::to_string(entry);
  return {name, menu_entry(entry).spoken};
}

Utterance goodbye_utterance() { return {"goodbye", "Goodbye"}; }

Utterance try_again_utterance() { return {"try-again", "Try again"}; }

std::vector<Utterance> all_utterances() {
  std::vector<Utterance> all;
  for (int16_t entry = 1; entry <= kMenuEntryCount; ++entry) all.push_back(menu_utterance(entry));
  all.push_back(goodbye_utterance());
  all.push_back(try_again_utterance());
  for (int16_t w = 0; w < WORD_COUNT; ++w) {
    all.push_back(word_utterance(w));
    all.push_back(sentence_utterance(w));
    all.push_back(question_utterance(w));
    all.push_back(answer_utterance(w));
  }
  return all;
}

}  // namespace wordpal
