#include "speech/utterances.h"

#include <cctype>

#include "app/menu.h"
#include "vocab/vocabulary.h"

namespace wordpal {
namespace {

constexpr int16_t kDoorEntry = 5;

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

// As the completed answer line reads: prefix, a blank, the word, the tail.
Utterance answer_utterance(int16_t w) {
  return {"answer-" + clip_word(w),
          std::string(answer_prefixes[w]) + " " + word_names[w] + answer_tails[w]};
}

Utterance menu_utterance(int16_t entry) {
  if (entry == kDoorEntry) return {"menu-door", "Goodbye"};
  return {"menu-" + std::to_string(entry), menu_items[static_cast<std::size_t>(entry - 1)]};
}

std::vector<Utterance> all_utterances() {
  std::vector<Utterance> all;
  for (int16_t entry = 1; entry <= kDoorEntry; ++entry) all.push_back(menu_utterance(entry));
  for (int16_t w = 0; w < WORD_COUNT; ++w) {
    all.push_back(word_utterance(w));
    all.push_back(sentence_utterance(w));
    all.push_back(question_utterance(w));
    all.push_back(answer_utterance(w));
  }
  return all;
}

}  // namespace wordpal
