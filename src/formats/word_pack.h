#pragma once
// A word pack: the words a child learns, what the program says and writes
// about them, their pictures and, if the pack has them, its own recordings.
// docs/word-packs.md describes the files; this is the one reader of them.
//
// The reader takes bytes and does no I/O: a folder comes as its files by
// path, a .wordpack as the zip's bytes. It is all or nothing: a pack with
// any problem gives no pack, and every problem found is listed, each with
// its file, line and column and what to do about it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack_files.h"

namespace wordpal {

inline constexpr const char* kPackFormat = "wordpal-pack-1";
inline constexpr int kPackFormatVersion = 1;
// A pack teaches at least as many words as an activity offers to choose
// from, and at most this many (word numbers are 16-bit; the limit keeps a
// pack's pictures within what a small device holds at once).
inline constexpr std::size_t kMinPackWords = 4;
inline constexpr std::size_t kMaxPackWords = 500;

// A word's picture as pixel values 0 to 3 in the activity screen's colours:
// 104x63 each frame, frames side by side; a still has one frame.
struct PackPicture {
  static constexpr int kFrameWidth = 104;
  static constexpr int kHeight = 63;
  int frames = 0;               // 1 or 3
  std::vector<uint8_t> values;  // (kFrameWidth * frames) x kHeight, rows top to bottom
};

struct PackWord {
  std::string id;        // names its picture and clips: [a-z0-9_-]
  std::string word;      // as written under its picture
  std::string sentence;  // activity 4's sentence
  std::string question;  // and its question
  // The answer sentence around the word, as the program shows it: the text
  // before the word (without the blank that separates them) and after it.
  std::string answer_prefix;
  std::string answer_tail;
  std::map<std::string, std::string> ext;  // ext_ columns, by header
  PackPicture picture;
};

// The menu's and the screens' texts. The written ones are drawn with the
// screen's font; the spoken ones are what a voice says.
struct PackScreenTexts {
  std::array<std::string, 4> menu;       // entries 1 to 4 as written
  std::array<std::string, 5> menu_said;  // entries 1 to 4 and the door, as said
  std::string goodbye_said;              // said as the program leaves by the door
  std::string try_again_said;            // said after a wrong answer's buzz
  std::string loading;                   // the last row while the pictures load
};

struct WordPack {
  std::string id;
  std::string name;
  std::string language;  // a BCP-47 tag
  std::string author;
  std::string licence;
  PackScreenTexts texts;
  std::vector<PackWord> words;  // in the rows' order
  // Groups of word ids that look too much alike to be offered side by side
  // (#look-alike lines, in their order).
  std::vector<std::vector<std::string>> look_alike;
  std::map<std::string, std::string> ext;  // #ext_ header lines
  // The pack's own recordings by clip name ("word-cat"), as found: Ogg or WAV.
  std::map<std::string, std::vector<uint8_t>> clips;
};

struct PackProblem {
  std::string file;    // "pack.tsv", "pictures/cat.png", or the .wordpack
  int line = 0;        // 0: the file as a whole
  std::string column;  // the column's header, or empty
  std::string what;    // what is wrong and what to do
  // "pack.tsv line 7, column answer: ..."
  std::string text() const;
};

struct PackReading {
  std::optional<WordPack> pack;  // only when there are no problems
  std::vector<PackProblem> problems;
};

PackReading read_word_pack(const PackFiles& files);
// A .wordpack's bytes; `file_name` names it in problems with the zip itself.
PackReading read_word_pack_zip(std::span<const uint8_t> zip, const std::string& file_name);

// Each place a text is drawn, in columns of the 40 on a row: they come from
// the program's screens (the caption field, activity 4's rows, the menu).
struct TextPlaces {
  static constexpr std::size_t kWord = 19;      // the caption field keeps 19 of its 20
  static constexpr std::size_t kSentence = 38;  // columns 2 to 39
  static constexpr std::size_t kQuestion = 38;
  // The answer row: prefix from column 2, the picture's 14 columns, tail;
  // answered, prefix, blank, word and tail from column 2.
  static constexpr std::size_t kAnswerAroundPicture = 40 - 17;
  static constexpr std::size_t kAnswerAnswered = 40 - 3;
  static constexpr std::size_t kMenu = 30;     // columns 4 to 33, left of the arrow
  static constexpr std::size_t kLoading = 38;  // columns 1 to 38 of the last row
};

}  // namespace wordpal
