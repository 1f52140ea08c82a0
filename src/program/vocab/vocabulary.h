#pragma once
// What the program says about its fifty words: five parallel tables indexed
// by word number. Element w of word_names is also the name of word w's
// picture file. The texts are the program's teaching content and stay as
// they are, oddities included (word 15's sentence has no full stop, word 27
// asks "old?" and answers "new.").

#include <array>

#include "state/program_state.h"
#include "word_list.h"  // word_names: the words, also the picture file names

namespace wordpal {

// One sentence using the word (activity 4).
inline constexpr std::array<const char*, WORD_COUNT> sentences = {
    "The foot is funny.",  // 0
    "The turtle goes home.",  // 1
    "The drum sounds good.",  // 2
    "Salt is good.",  // 3
    "The truck runs well.",  // 4
    "The clock is nice.",  // 5
    "Milk is good for you.",  // 6
    "The bird is in the egg.",  // 7
    "The spider moves its legs.",  // 8
    "The cake is big.",  // 9
    "The letter is yellow.",  // 10
    "The plane is green.",  // 11
    "I can catch the baseball.",  // 12
    "The candle has a light.",  // 13
    "The jet flies fast.",  // 14
    "The ice is cold",  // 15
    "The duck says hello.",  // 16
    "The corn looks green.",  // 17
    "The clown is funny.",  // 18
    "Mother uses a broom.",  // 19
    "The dog is brown.",  // 20
    "The car has a wheel.",  // 21
    "The girl is happy.",  // 22
    "The boy says good-bye.",  // 23
    "The fan is green.",  // 24
    "The mop is wet.",  // 25
    "The flashlight is red.",  // 26
    "The TV is new.",  // 27
    "The boy plays with a dart.",  // 28
    "The bird sings at night.",  // 29
    "The sun is warm.",  // 30
    "The ghost is laughing.",  // 31
    "The unicorn likes friends.",  // 32
    "The doctor is kind.",  // 33
    "The girl talks on the phone.",  // 34
    "Children must go to school.",  // 35
    "The goat eats grass.",  // 36
    "It's time to go to bed!",  // 37
    "I want to fly a kite.",  // 38
    "The boy found a sword.",  // 39
    "The Indian has long hair.",  // 40
    "The baby cries a lot.",  // 41
    "The fox is hungry.",  // 42
    "The cat has four legs.",  // 43
    "The alien lives very far.",  // 44
    "Daddy has a funny mask.",  // 45
    "The knot is small.",  // 46
    "The astronaut is in space.",  // 47
    "The teapot is hot.",  // 48
    "The farm is nice.",  // 49
};

// A question about the sentence (activity 4).
inline constexpr std::array<const char*, WORD_COUNT> questions = {
    "What is funny?",  // 0
    "Who goes home?",  // 1
    "What sounds good?",  // 2
    "Is salt good?",  // 3
    "What runs well?",  // 4
    "What is nice?",  // 5
    "Is milk good for me?",  // 6
    "Where is the bird?",  // 7
    "Who moves its legs?",  // 8
    "Is the cake big?",  // 9
    "Is the letter yellow?",  // 10
    "Is the plane green?",  // 11
    "Can I catch the baseball?",  // 12
    "What has a light?",  // 13
    "Does the jet fly fast?",  // 14
    "What is cold?",  // 15
    "Who says hello?",  // 16
    "What looks green?",  // 17
    "Who is funny?",  // 18
    "What does mother use?",  // 19
    "What color is the dog?",  // 20
    "What does the car have?",  // 21
    "Who is happy?",  // 22
    "Who says good-bye?",  // 23
    "Is the fan green?",  // 24
    "Is the mop wet?",  // 25
    "What is red?",  // 26
    "Is the TV old?",  // 27
    "What does the boy play with?",  // 28
    "Who sings at night?",  // 29
    "Is the sun warm?",  // 30
    "Who is laughing?",  // 31
    "Who likes friends?",  // 32
    "Who is kind?",  // 33
    "What does the girl do?",  // 34
    "Where must children go?",  // 35
    "Does the goat eat grass?",  // 36
    "What time is it?",  // 37
    "What do you want?",  // 38
    "What did the boy find?",  // 39
    "Who has long hair?",  // 40
    "Who cries a lot?",  // 41
    "Is the fox hungry?",  // 42
    "Does the cat have four legs?",  // 43
    "Who lives very far?",  // 44
    "Does Daddy have a funny mask?",  // 45
    "Is the knot small?",  // 46
    "Who is in space?",  // 47
    "Is the teapot hot?",  // 48
    "Is the farm nice?",  // 49
};

// The answer sentence before the word.
inline constexpr std::array<const char*, WORD_COUNT> answer_prefixes = {
    "The",  // 0
    "The",  // 1
    "The",  // 2
    "Yes,",  // 3
    "The",  // 4
    "The",  // 5
    "Yes,",  // 6
    "The bird is in the",  // 7
    "The",  // 8
    "Yes, the",  // 9
    "Yes, the",  // 10
    "Yes, the",  // 11
    "Yes, I can catch the",  // 12
    "The",  // 13
    "Yes, the",  // 14
    "The",  // 15
    "The",  // 16
    "The",  // 17
    "The",  // 18
    "Mother uses a",  // 19
    "The",  // 20
    "The car has a",  // 21
    "The",  // 22
    "The",  // 23
    "Yes, the",  // 24
    "Yes, the",  // 25
    "The",  // 26
    "Yes, the",  // 27
    "The boy plays with a",  // 28
    "The",  // 29
    "Yes, the",  // 30
    "The",  // 31
    "The",  // 32
    "The",  // 33
    "The girl talks on the",  // 34
    "Children must go to",  // 35
    "Yes, the",  // 36
    "It's time to go to",  // 37
    "I want to fly a",  // 38
    "The boy found a",  // 39
    "The",  // 40
    "The",  // 41
    "Yes, the",  // 42
    "Yes, the",  // 43
    "The",  // 44
    "Yes, Daddy has a funny",  // 45
    "Yes, the",  // 46
    "The",  // 47
    "Yes, the",  // 48
    "Yes, the",  // 49
};

// The answer sentence after the word: a leading blank when it goes on,
// the bare full stop when the sentence ends on the word.
inline constexpr std::array<const char*, WORD_COUNT> answer_tails = {
    " is funny.",  // 0
    " goes home.",  // 1
    " sounds good.",  // 2
    " is good.",  // 3
    " runs well.",  // 4
    " is nice.",  // 5
    " is good for you.",  // 6
    ".",  // 7
    " moves its legs.",  // 8
    " is big.",  // 9
    " is yellow.",  // 10
    " is green.",  // 11
    ".",  // 12
    " has a light.",  // 13
    " flies fast.",  // 14
    " is cold.",  // 15
    " says hello.",  // 16
    " looks green.",  // 17
    " is funny.",  // 18
    ".",  // 19
    " is brown.",  // 20
    ".",  // 21
    " is happy.",  // 22
    " says good-bye.",  // 23
    " is green.",  // 24
    " is wet.",  // 25
    " is red.",  // 26
    " is new.",  // 27
    ".",  // 28
    " sings at night.",  // 29
    " is warm.",  // 30
    " is laughing.",  // 31
    " likes friends.",  // 32
    " is kind.",  // 33
    ".",  // 34
    ".",  // 35
    " eats grass.",  // 36
    ".",  // 37
    ".",  // 38
    ".",  // 39
    " has long hair.",  // 40
    " cries a lot.",  // 41
    " is hungry.",  // 42
    " has four legs.",  // 43
    " lives very far.",  // 44
    ".",  // 45
    " is small.",  // 46
    " is in space.",  // 47
    " is hot.",  // 48
    " is nice.",  // 49
};

}  // namespace wordpal
