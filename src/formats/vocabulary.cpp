/*
 * Builds the run's vocabulary from a word pack. Each word keeps its id, gets a picture file name
 * and has its written texts re-encoded from UTF-8 to screen bytes. The menu entries and the
 * loading line are re-encoded as well, while the said texts stay UTF-8. Look-alike groups of ids
 * become groups of word numbers. built_in_pack aborts on any reading problem, so
 * built_in_vocabulary only ever builds from a pack read without problems.
 */
#include "vocabulary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "built_in_pack.h"
#include "pack_table.h"
#include "text_encoding.h"

namespace wordpal {
namespace {

// The reader has accepted every written text, so each one encodes.
std::string screen_text(const std::string& utf8) { return encode_for_screen(utf8).value_or(""); }

}  // namespace

// Numbers from 1: word 0 is "W1", word 499 "W500".
std::string numbered_picture_name(std::size_t w) { return "W" + std::to_string(w + 1); }

Vocabulary vocabulary_of(const WordPack& pack, PictureNames names) {
  Vocabulary vocabulary;
  for (std::size_t w = 0; w < pack.words.size(); ++w) {
    const PackWord& word = pack.words[w];
    vocabulary.words.push_back(
        {word.id, names == PictureNames::ByWord ? word.word : numbered_picture_name(w),
         screen_text(word.word), screen_text(word.sentence), screen_text(word.question),
         screen_text(word.answer_prefix), screen_text(word.answer_tail)});
  }
  // Copies every text first, then re-encodes only the written ones in place; menu_said,
  // goodbye_said and try_again_said keep their UTF-8.
  vocabulary.texts = pack.texts;
  for (std::string& entry : vocabulary.texts.menu) entry = screen_text(entry);
  vocabulary.texts.loading = screen_text(vocabulary.texts.loading);
  for (const auto& group : pack.look_alike) {
    std::vector<int16_t> numbers;
    for (const std::string& id : group) {
      const auto at = std::find_if(pack.words.begin(), pack.words.end(),
                                   [&](const PackWord& w) { return w.id == id; });
      // The index of the first pack word with this id.
      numbers.push_back(static_cast<int16_t>(at - pack.words.begin()));
    }
    vocabulary.look_alike.push_back(std::move(numbers));
  }
  return vocabulary;
}

Vocabulary built_in_vocabulary() { return vocabulary_of(built_in_pack(), PictureNames::ByWord); }

WordPack built_in_pack() {
  WordPack pack;
  std::vector<PackProblem> problems;
  read_pack_table(built_in_pack_table(), pack, problems);
  // The build's own pack is checked by its tests; a problem here is a broken build.
  if (!problems.empty()) {
    for (const PackProblem& problem : problems)
      std::fprintf(stderr, "built-in words: %s\n", problem.text().c_str());
    std::abort();
  }
  return pack;
}

std::string answer_sentence(const Vocabulary& vocabulary, int16_t word) {
  const VocabularyWord& w = vocabulary.words.at(static_cast<std::size_t>(word));
  // E.g. prefix "The bird is in the", word "egg", tail "." gives "The bird is in the egg."; when
  // the sentence goes on, the tail carries its own leading blank.
  return w.answer_prefix + " " + w.word + w.answer_tail;
}

}  // namespace wordpal
