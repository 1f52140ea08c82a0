/*
 * Builds each spoken clip's name and text from a vocabulary. Word texts are stored in screen bytes
 * and are decoded back to UTF-8 for speech. The menu, goodbye and try-again texts are already the
 * said UTF-8 ones and pass through. all_utterances lists every clip in a fixed order.
 */
#include "utterance_texts.h"

#include "menu_layout.h"
#include "text_encoding.h"

namespace wordpal {
namespace {

const VocabularyWord& word_of(const Vocabulary& v, int16_t w) {
  // at() throws on a word number outside the vocabulary, a negative one included, since the cast
  // makes it huge.
  return v.words.at(static_cast<std::size_t>(w));
}

// A written text as said: the screen's bytes back in UTF-8.
std::string said(const std::string& screen_bytes) { return decode_from_screen(screen_bytes); }

}  // namespace

Utterance word_utterance(const Vocabulary& v, int16_t w) {
  return {"word-" + word_of(v, w).id, said(word_of(v, w).word)};
}

Utterance sentence_utterance(const Vocabulary& v, int16_t w) {
  return {"sentence-" + word_of(v, w).id, said(word_of(v, w).sentence)};
}

Utterance question_utterance(const Vocabulary& v, int16_t w) {
  return {"question-" + word_of(v, w).id, said(word_of(v, w).question)};
}

Utterance answer_utterance(const Vocabulary& v, int16_t w) {
  return {"answer-" + word_of(v, w).id, said(answer_sentence(v, w))};
}

Utterance menu_utterance(const Vocabulary& v, int16_t entry) {
  // Entries are named by number except kMenuDoorEntry; menu_said is indexed from 0, so entry 1
  // reads its element 0.
  const std::string name = entry == kMenuDoorEntry ? "menu-door" : "menu-" + std::to_string(entry);
  return {name, v.texts.menu_said.at(static_cast<std::size_t>(entry - 1))};
}

Utterance goodbye_utterance(const Vocabulary& v) { return {"goodbye", v.texts.goodbye_said}; }

Utterance try_again_utterance(const Vocabulary& v) { return {"try-again", v.texts.try_again_said}; }

std::vector<Utterance> all_utterances(const Vocabulary& v) {
  std::vector<Utterance> all;
  for (int16_t entry = 1; entry <= kMenuEntryCount; ++entry)
    all.push_back(menu_utterance(v, entry));
  all.push_back(goodbye_utterance(v));
  all.push_back(try_again_utterance(v));
  // Four clips per word, named by its id, so clip names differ only as far as the words' ids do.
  for (int16_t w = 0; w < v.count(); ++w) {
    all.push_back(word_utterance(v, w));
    all.push_back(sentence_utterance(v, w));
    all.push_back(question_utterance(v, w));
    all.push_back(answer_utterance(v, w));
  }
  return all;
}

}  // namespace wordpal
