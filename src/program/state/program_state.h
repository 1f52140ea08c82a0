#pragma once
// The program's globals, in one place: one instance per run, zero and
// "sound on" at start, made afresh by every test. The words it teaches come
// with them: the built-in ones unless the launcher gives a pack's.

#include <array>
#include <cstdint>

#include "picture_buffers.h"
#include "vocabulary.h"

namespace wordpal {

// The globals below are int16_t on purpose: word numbers, positions in
// word_order, sound_on's sign and the columns and menu entries computed from
// them follow 16-bit signed arithmetic, wrap and truncation included.
struct ProgramState {
  Vocabulary vocabulary = built_in_vocabulary();
  // Its first vocabulary.count() entries are a permutation of 0..count - 1
  // at all times once main has filled them; the rest are never used.
  std::array<int16_t, kMaxPackWords> word_order{};
  int16_t sound_on = 1;              // +1 on, -1 off; Alt-S negates it
  int16_t menu_choice = 0;           // the menu's only memory
  int16_t answer_prefix_length = 0;  // of the current sentence screen
  int16_t arrange_cursor = 0;        // where the arrangement moves words to

  // The fixed picture buffers, zero until their file is read.
  std::array<uint8_t, kArrowPictureBytes> arrow_picture{};
  std::array<uint8_t, kExitPictureBytes> exit_picture{};
  std::array<uint8_t, kTitlePictureBytes> title_picture{};
  std::array<uint8_t, kWordPictureBytes> word_picture{};
};

}  // namespace wordpal
