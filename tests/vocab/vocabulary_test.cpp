// The built-in words' layout rules that the screens count on, a few entries
// whose oddities are the program's own, and their look-alike groups.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <utility>
#include <string>
#include <string_view>

#include "kit/built_in_words.h"
#include "vocabulary.h"

namespace wordpal {
namespace {

TEST(Vocabulary, TextsFitTheScreensTheyAreWrittenOn) {
  std::set<std::string_view> words;
  std::set<std::string_view> prefixes, tails;
  const Vocabulary& v = built_in_words();
  for (const VocabularyWord& entry : v.words) {
    SCOPED_TRACE(entry.id);
    const std::string_view word = entry.word, prefix = entry.answer_prefix,
                           tail = entry.answer_tail;
    words.insert(word);
    prefixes.insert(prefix);
    tails.insert(tail);
    EXPECT_LE(word.size(), 10u);
    EXPECT_LE(tail.size(), 17u);
    EXPECT_LE(2 + entry.sentence.size(), 30u);
    EXPECT_LE(2 + entry.question.size(), 31u);
    EXPECT_LE(17 + prefix.size() + tail.size(), 40u);
    EXPECT_LE(2 + prefix.size() + 1 + word.size() + tail.size(), 40u);
    EXPECT_GE(prefix.size(), 3u);
    EXPECT_LE(prefix.size(), 22u);
    EXPECT_TRUE(tail == "." || tail.front() == ' ');
  }
  EXPECT_EQ(words.size(), 50u);
  EXPECT_EQ(prefixes.size(), 14u);
  EXPECT_EQ(tails.size(), 37u);
  EXPECT_EQ(17 + v.words[45].answer_prefix.size() + 1, 40u);
}

TEST(Vocabulary, EntriesKeptExactlyAsWritten) {
  const auto& words = built_in_words().words;
  const auto sentences = [&](int w) { return words[w].sentence.c_str(); };
  const auto questions = [&](int w) { return words[w].question.c_str(); };
  const auto answer_prefixes = [&](int w) { return words[w].answer_prefix.c_str(); };
  const auto answer_tails = [&](int w) { return words[w].answer_tail.c_str(); };
  EXPECT_STREQ(word_name(3), "salt");
  EXPECT_STREQ(word_name(26), "flashlight");
  EXPECT_STREQ(word_name(27), "TV");
  EXPECT_STREQ(word_name(40), "Indian");
  EXPECT_STREQ(sentences(15), "The ice is cold");  // no full stop
  EXPECT_STREQ(answer_tails(15), " is cold.");
  EXPECT_STREQ(sentences(37), "It's time to go to bed!");
  EXPECT_STREQ(questions(27), "Is the TV old?");
  EXPECT_STREQ(answer_tails(27), " is new.");
  EXPECT_STREQ(answer_tails(6), " is good for you.");
  EXPECT_STREQ(questions(45), "Does Daddy have a funny mask?");
  EXPECT_STREQ(answer_prefixes(12), "Yes, I can catch the");
  EXPECT_EQ(std::string(answer_prefixes(12)) + " " + word_name(12) + answer_tails(12),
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
  for (const auto& [word, sentence] : cases)
    EXPECT_EQ(answer_sentence(built_in_words(), word), sentence) << word;
}

// Words that look too much alike are never offered side by side: egg and
// spider, and plane, baseball, jet and ice, by word number.
TEST(Vocabulary, LookAlikeGroupsAreWordNumbers) {
  const std::vector<std::vector<int16_t>> groups = {{7, 8}, {11, 12, 14, 15}};
  EXPECT_EQ(built_in_words().look_alike, groups);
}

// Each built-in word's picture is named by the word itself, as the picture
// disk names them; its clips by its id, the word in small letters.
TEST(Vocabulary, PicturesByWordClipsById) {
  for (const VocabularyWord& w : built_in_words().words) {
    EXPECT_EQ(w.picture, w.word);
    std::string id = w.word;
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(w.id, id);
  }
}

}  // namespace
}  // namespace wordpal
