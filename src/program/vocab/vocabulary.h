#pragma once
// What the program says about its fifty words: word_names, sentences,
// questions, answer_prefixes and answer_tails, indexed by word number. They
// are columns of one table of word records, kept beside the picture disk's
// other facts because each word also names its picture file.

#include "word_list.h"
