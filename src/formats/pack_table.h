#pragma once
// pack.tsv, the text part of a word pack: its header lines and word rows,
// read into a WordPack with every problem listed. Pictures and clips are
// word_pack.cpp's.

#include <string_view>
#include <vector>

#include "word_pack.h"

namespace wordpal {

// Fills `pack`'s texts and words (without pictures) from pack.tsv's bytes and
// adds a problem for everything wrong. Returns false when the file is of a
// newer format, whose lines this reader must not judge.
bool read_pack_table(std::string_view text, WordPack& pack, std::vector<PackProblem>& problems);

// Whether `id` may name a word (and so its picture and clips) or a pack:
// 1 to 40 of a-z, 0-9, '-' and '_', starting with a letter or digit.
bool valid_pack_id(std::string_view id);

}  // namespace wordpal
