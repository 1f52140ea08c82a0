#pragma once
// The fifty words in word-number order. Element w is also the name of word
// w's picture file, with no extension (DOS cuts it to 8 characters).

#include <array>
#include <cstdint>

namespace wordpal {

constexpr int16_t WORD_COUNT = 50;

inline constexpr std::array<const char*, WORD_COUNT> word_names = {
    "foot",  // 0
    "turtle",  // 1
    "drum",  // 2
    "salt",  // 3
    "truck",  // 4
    "clock",  // 5
    "milk",  // 6
    "egg",  // 7
    "spider",  // 8
    "cake",  // 9
    "letter",  // 10
    "plane",  // 11
    "baseball",  // 12
    "candle",  // 13
    "jet",  // 14
    "ice",  // 15
    "duck",  // 16
    "corn",  // 17
    "clown",  // 18
    "broom",  // 19
    "dog",  // 20
    "wheel",  // 21
    "girl",  // 22
    "boy",  // 23
    "fan",  // 24
    "mop",  // 25
    "flashlight",  // 26
    "TV",  // 27
    "dart",  // 28
    "bird",  // 29
    "sun",  // 30
    "ghost",  // 31
    "unicorn",  // 32
    "doctor",  // 33
    "phone",  // 34
    "school",  // 35
    "goat",  // 36
    "bed",  // 37
    "kite",  // 38
    "sword",  // 39
    "Indian",  // 40
    "baby",  // 41
    "fox",  // 42
    "cat",  // 43
    "alien",  // 44
    "mask",  // 45
    "knot",  // 46
    "astronaut",  // 47
    "teapot",  // 48
    "farm",  // 49
};

}  // namespace wordpal
