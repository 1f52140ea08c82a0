// The tables' layout rules that the screens count on, and a few entries
// whose oddities are the program's own.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <string>
#include <string_view>

#include "vocab/vocabulary.h"

namespace wordpal {
namespace {

TEST(Vocabulary, TextsFitTheScreensTheyAreWrittenOn) {
  std::set<std::string_view> words;
  std::set<std::string_view> prefixes, tails;
  for (int w = 0; w < WORD_COUNT; ++w) {
    SCOPED_TRACE(w);
    const std::string_view word = word_names[w], prefix = answer_prefixes[w],
                           tail = answer_tails[w];
    words.insert(word);
    prefixes.insert(prefix);
    tails.insert(tail);
    EXPECT_LE(word.size(), 10u);
    EXPECT_LE(tail.size(), 17u);
    EXPECT_LE(2 + std::string_view(sentences[w]).size(), 30u);
    EXPECT_LE(2 + std::string_view(questions[w]).size(), 31u);
    EXPECT_LE(17 + prefix.size() + tail.size(), 40u);
    EXPECT_LE(2 + prefix.size() + 1 + word.size() + tail.size(), 40u);
    EXPECT_GE(prefix.size(), 3u);
    EXPECT_LE(prefix.size(), 22u);
    EXPECT_TRUE(tail == "." || tail.front() == ' ');
  }
  EXPECT_EQ(words.size(), 50u);
  EXPECT_EQ(prefixes.size(), 14u);
  EXPECT_EQ(tails.size(), 37u);
  EXPECT_EQ(17 + std::string_view(answer_prefixes[45]).size() + 1, 40u);
}

TEST(Vocabulary, EntriesKeptExactlyAsWritten) {
  EXPECT_STREQ(word_names[3], "salt");
  EXPECT_STREQ(word_names[26], "flashlight");
  EXPECT_STREQ(word_names[27], "TV");
  EXPECT_STREQ(word_names[40], "Indian");
  EXPECT_STREQ(sentences[15], "The ice is cold");  // no full stop
  EXPECT_STREQ(answer_tails[15], " is cold.");
  EXPECT_STREQ(sentences[37], "It's time to go to bed!");
  EXPECT_STREQ(questions[27], "Is the TV old?");
  EXPECT_STREQ(answer_tails[27], " is new.");
  EXPECT_STREQ(answer_tails[6], " is good for you.");
  EXPECT_STREQ(questions[45], "Does Daddy have a funny mask?");
  EXPECT_STREQ(answer_prefixes[12], "Yes, I can catch the");
  EXPECT_EQ(std::string(answer_prefixes[12]) + " " + word_names[12] + answer_tails[12],
            "Yes, I can catch the baseball.");
}

// The completed answer is not always the stored sentence: yes-no questions
// answer "Yes, ...", and word 15's answer gains the full stop.
TEST(Vocabulary, AnswerSentenceIsPrefixBlankWordAndTail) {
  const std::pair<int16_t, const char*> cases[] = {
      {7, "The bird is in the egg."},
      {3, "Yes, salt is good."},
      {15, "The ice is cold."},
      {27, "Yes, the TV is new."},
      {45, "Yes, Daddy has a funny mask."},
      {12, "Yes, I can catch the baseball."},  // the longest, 30 characters
  };
  for (const auto& [word, sentence] : cases) EXPECT_EQ(answer_sentence(word), sentence) << word;
}

}  // namespace
}  // namespace wordpal
