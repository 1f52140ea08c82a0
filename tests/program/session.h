#pragma once
// Whole-program sessions on the headless host, and ways to look at what they
// left: the picture disk the tests make for themselves, the words and
// pictures on a screen, the notes played.
//
// The fixture pictures (kit/pictures.h) are solid blocks whose bytes say
// what they are.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "headless_run.h"
#include "kit/pictures.h"

namespace wordpal::test {

struct DiskChoice {
  bool with_wordpal = true;  // the full-screen title image
};

// A directory of fixture pictures (made once per choice, removed at exit).
std::filesystem::path fixture_disk(DiskChoice choice = {});

// Runs `script` on the fixture disk as drive C: from 10:00:00.00.
HeadlessResult run_session(const std::string& script, uint8_t model_byte = 0xFF,
                           DiskChoice disk = {});

// Common openings of a script.
inline const std::string kToMenu = "space ";  // ends the title wait
// From the first menu (arrow on entry 1) into activity `a`.
std::string into_activity(int a);

// --- Looking at a screen ---
const HeadlessShot& shot(const HeadlessResult& r, const std::string& name);
// The byte of video memory holding pixel (x, y).
uint8_t byte_at(const HeadlessShot& s, int x, int y);
// The text in graphics-mode cells (row, column ...), read back through the
// font; '?' for a cell that is no glyph.
std::string text_at(const HeadlessShot& s, int row, int column, int length);
// The text-mode characters of a row.
std::string text_mode_row(const HeadlessShot& s, int row);
// Pixel lines at x = 272 where the top row of the arrow stands.
std::vector<int> arrow_lines(const HeadlessShot& s);
// Which word's picture, and which frame, stands with its top-left corner at
// (x, y): {word, frame}, or {-1, 0}.
std::pair<int, int> picture_at(const HeadlessShot& s, int x, int y);
// The word written in the caption field, without its blanks.
std::string caption(const HeadlessShot& s);

// --- The notes ---
using Tones = std::vector<std::pair<uint16_t, uint16_t>>;
Tones tones_from(const HeadlessResult& r, std::size_t first);
bool contains_run(const Tones& tones, const Tones& run);
int count_frequency(const Tones& tones, uint16_t frequency);
// Trace lines that start with `prefix`.
std::vector<std::string> trace_with(const HeadlessResult& r, const std::string& prefix);

inline const Tones kWrongBuzz = {{50, 50}};
inline const Tones kGiveUp = {{784, 20}, {32767, 2}, {784, 20}, {32767, 2},
                              {784, 20}, {32767, 2}, {622, 176}};
inline const Tones kBadKeyBeep = {{880, 50}};
Tones reward_tune();
Tones silent_reward_tune();

}  // namespace wordpal::test

namespace wordpal::test {

// The word pictures opened, in order, by word number (the fixed pictures
// left out), with the time of day of each open.
struct WordOpen {
  int word;
  int64_t at_us;
};
std::vector<WordOpen> word_opens(const HeadlessResult& r);
// The times at which trace lines starting with `prefix` happened.
std::vector<int64_t> times_of(const HeadlessResult& r, const std::string& prefix);

}  // namespace wordpal::test
