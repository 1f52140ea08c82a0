#pragma once
// The words a run teaches, as the program uses them: for each word its texts
// in the screen's bytes, the name of its picture file on the program's disk
// and the id that names its clips; the menu's and screens' texts; and the
// words never offered side by side. Made from a word pack before the run; the
// built-in one from data/packs/en, compiled in.

#include <cstdint>
#include <string>
#include <vector>

#include "word_pack.h"

namespace wordpal {

struct VocabularyWord {
  std::string id;       // names its clips ("tv")
  std::string picture;  // its picture file's name on the program's disk
  // Written texts, in screen bytes (text_encoding.h): what print_text draws.
  std::string word;
  std::string sentence;
  std::string question;
  std::string answer_prefix;  // the answer sentence before the word
  // The answer sentence after the word: a leading blank when it goes on, the
  // bare full stop when the sentence ends on the word.
  std::string answer_tail;
};

struct Vocabulary {
  std::vector<VocabularyWord> words;  // by word number, from 0
  // The menu's entries in screen bytes, the loading line too; the said ones
  // in UTF-8.
  PackScreenTexts texts;
  // Word numbers that look too much alike to be offered side by side.
  std::vector<std::vector<int16_t>> look_alike;

  // Word numbers are int16_t, so the count is too: kMinPackWords to
  // kMaxPackWords.
  int16_t count() const { return static_cast<int16_t>(words.size()); }
};

// How a pack's pictures are named on the program's disk.
enum class PictureNames {
  ByWord,    // the word itself, as the built-in English disk names them
  ByNumber,  // "W1" to "W500": ids differ, but may not after DOS's 8-character cut
};

// The vocabulary of a pack the reader accepted (so every text is drawable).
Vocabulary vocabulary_of(const WordPack& pack, PictureNames names);

// The picture file's name of word w (from 0) under PictureNames::ByNumber.
std::string numbered_picture_name(std::size_t w);

// The built-in words, read from the compiled-in copy of data/packs/en's
// pack.tsv (it has no pictures: they are on the program's disk).
Vocabulary built_in_vocabulary();
// The same pack as read (its name, language and texts; no pictures).
WordPack built_in_pack();

// The answer sentence as activity 4 shows it once answered: the prefix, one
// blank, the word and the tail ("The bird is in the egg."), in screen bytes.
// Not always the stored sentence: yes-no questions answer "Yes, ...".
std::string answer_sentence(const Vocabulary& vocabulary, int16_t word);

}  // namespace wordpal
