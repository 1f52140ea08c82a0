#pragma once
// The built-in words as the tests look them up: read once, by word number.

#include <cstdint>

#include "vocabulary.h"

namespace wordpal {

inline const Vocabulary& built_in_words() {
  static const Vocabulary words = built_in_vocabulary();
  return words;
}
inline int16_t built_in_count() { return built_in_words().count(); }
// Word w as written (the built-in words are plain ASCII).
inline const char* word_name(int w) {
  return built_in_words().words.at(static_cast<std::size_t>(w)).word.c_str();
}

}  // namespace wordpal
