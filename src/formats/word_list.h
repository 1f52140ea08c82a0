#pragma once
// The fifty words and everything the program says about them: one record per
// word, in word-number order. The word is also the name of its picture file,
// with no extension (DOS cuts it to 8 characters), which is why the table
// lives here, where the picture tool reads it too. The texts are the
// program's teaching content and stay as they are, oddities included (word
// 15's sentence has no full stop, word 27 asks "old?" and answers "new.").

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace wordpal {

struct WordRecord {
  const char* name;           // the caption, and the picture file's name
  const char* sentence;       // one sentence using the word (activity 4)
  const char* question;       // a question about the sentence (activity 4)
  const char* answer_prefix;  // the answer sentence before the word
  // The answer sentence after the word: a leading blank when it goes on, the
  // bare full stop when the sentence ends on the word.
  const char* answer_tail;
};

inline constexpr auto word_records = std::to_array<WordRecord>({
    {"foot", "The foot is funny.", "What is funny?",  // 0
     "The", " is funny."},
    {"turtle", "The turtle goes home.", "Who goes home?",  // 1
     "The", " goes home."},
    {"drum", "The drum sounds good.", "What sounds good?",  // 2
     "The", " sounds good."},
    {"salt", "Salt is good.", "Is salt good?",  // 3
     "Yes,", " is good."},
    {"truck", "The truck runs well.", "What runs well?",  // 4
     "The", " runs well."},
    {"clock", "The clock is nice.", "What is nice?",  // 5
     "The", " is nice."},
    {"milk", "Milk is good for you.", "Is milk good for me?",  // 6
     "Yes,", " is good for you."},
    {"egg", "The bird is in the egg.", "Where is the bird?",  // 7
     "The bird is in the", "."},
    {"spider", "The spider moves its legs.", "Who moves its legs?",  // 8
     "The", " moves its legs."},
    {"cake", "The cake is big.", "Is the cake big?",  // 9
     "Yes, the", " is big."},
    {"letter", "The letter is yellow.", "Is the letter yellow?",  // 10
     "Yes, the", " is yellow."},
    {"plane", "The plane is green.", "Is the plane green?",  // 11
     "Yes, the", " is green."},
    {"baseball", "I can catch the baseball.", "Can I catch the baseball?",  // 12
     "Yes, I can catch the", "."},
    {"candle", "The candle has a light.", "What has a light?",  // 13
     "The", " has a light."},
    {"jet", "The jet flies fast.", "Does the jet fly fast?",  // 14
     "Yes, the", " flies fast."},
    {"ice", "The ice is cold", "What is cold?",  // 15
     "The", " is cold."},
    {"duck", "The duck says hello.", "Who says hello?",  // 16
     "The", " says hello."},
    {"corn", "The corn looks green.", "What looks green?",  // 17
     "The", " looks green."},
    {"clown", "The clown is funny.", "Who is funny?",  // 18
     "The", " is funny."},
    {"broom", "Mother uses a broom.", "What does mother use?",  // 19
     "Mother uses a", "."},
    {"dog", "The dog is brown.", "What color is the dog?",  // 20
     "The", " is brown."},
    {"wheel", "The car has a wheel.", "What does the car have?",  // 21
     "The car has a", "."},
    {"girl", "The girl is happy.", "Who is happy?",  // 22
     "The", " is happy."},
    {"boy", "The boy says good-bye.", "Who says good-bye?",  // 23
     "The", " says good-bye."},
    {"fan", "The fan is green.", "Is the fan green?",  // 24
     "Yes, the", " is green."},
    {"mop", "The mop is wet.", "Is the mop wet?",  // 25
     "Yes, the", " is wet."},
    {"flashlight", "The flashlight is red.", "What is red?",  // 26
     "The", " is red."},
    {"TV", "The TV is new.", "Is the TV old?",  // 27
     "Yes, the", " is new."},
    {"dart", "The boy plays with a dart.", "What does the boy play with?",  // 28
     "The boy plays with a", "."},
    {"bird", "The bird sings at night.", "Who sings at night?",  // 29
     "The", " sings at night."},
    {"sun", "The sun is warm.", "Is the sun warm?",  // 30
     "Yes, the", " is warm."},
    {"ghost", "The ghost is laughing.", "Who is laughing?",  // 31
     "The", " is laughing."},
    {"unicorn", "The unicorn likes friends.", "Who likes friends?",  // 32
     "The", " likes friends."},
    {"doctor", "The doctor is kind.", "Who is kind?",  // 33
     "The", " is kind."},
    {"phone", "The girl talks on the phone.", "What does the girl do?",  // 34
     "The girl talks on the", "."},
    {"school", "Children must go to school.", "Where must children go?",  // 35
     "Children must go to", "."},
    {"goat", "The goat eats grass.", "Does the goat eat grass?",  // 36
     "Yes, the", " eats grass."},
    {"bed", "It's time to go to bed!", "What time is it?",  // 37
     "It's time to go to", "."},
    {"kite", "I want to fly a kite.", "What do you want?",  // 38
     "I want to fly a", "."},
    {"sword", "The boy found a sword.", "What did the boy find?",  // 39
     "The boy found a", "."},
    {"Indian", "The Indian has long hair.", "Who has long hair?",  // 40
     "The", " has long hair."},
    {"baby", "The baby cries a lot.", "Who cries a lot?",  // 41
     "The", " cries a lot."},
    {"fox", "The fox is hungry.", "Is the fox hungry?",  // 42
     "Yes, the", " is hungry."},
    {"cat", "The cat has four legs.", "Does the cat have four legs?",  // 43
     "Yes, the", " has four legs."},
    {"alien", "The alien lives very far.", "Who lives very far?",  // 44
     "The", " lives very far."},
    {"mask", "Daddy has a funny mask.", "Does Daddy have a funny mask?",  // 45
     "Yes, Daddy has a funny", "."},
    {"knot", "The knot is small.", "Is the knot small?",  // 46
     "Yes, the", " is small."},
    {"astronaut", "The astronaut is in space.", "Who is in space?",  // 47
     "The", " is in space."},
    {"teapot", "The teapot is hot.", "Is the teapot hot?",  // 48
     "Yes, the", " is hot."},
    {"farm", "The farm is nice.", "Is the farm nice?",  // 49
     "Yes, the", " is nice."},
});

// Word numbers are int16_t, so the count is too.
constexpr int16_t WORD_COUNT = static_cast<int16_t>(word_records.size());

// One field of every record, indexed by word number: the tables as the
// activities read them (element w is the text of word w).
using WordColumn = std::array<const char*, WORD_COUNT>;
constexpr WordColumn word_column(const char* WordRecord::*field) {
  WordColumn column{};
  for (std::size_t w = 0; w < column.size(); ++w) column[w] = word_records[w].*field;
  return column;
}

inline constexpr WordColumn word_names = word_column(&WordRecord::name);
inline constexpr WordColumn sentences = word_column(&WordRecord::sentence);
inline constexpr WordColumn questions = word_column(&WordRecord::question);
inline constexpr WordColumn answer_prefixes = word_column(&WordRecord::answer_prefix);
inline constexpr WordColumn answer_tails = word_column(&WordRecord::answer_tail);

// The answer sentence as activity 4 shows it once answered: the prefix, one
// blank, the word and the tail ("The bird is in the egg."). Not always the
// stored sentence: yes-no questions answer "Yes, ...", and word 15's answer
// has the full stop its sentence lacks.
std::string answer_sentence(int16_t word);

}  // namespace wordpal
