/*
 * Joins a built-in word record's answer prefix, one blank, its name and its tail.
 */
#include "word_list.h"

namespace wordpal {

std::string answer_sentence(int16_t word) {
  const WordRecord& r = word_records.at(static_cast<std::size_t>(word));
  return std::string(r.answer_prefix) + " " + r.name + r.answer_tail;
}

}  // namespace wordpal
