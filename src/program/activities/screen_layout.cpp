// The caption field is text row 16, columns 9 to 28; the picture screen's
// picture stands at (96, 60); activity 4's answer picture one blank column
// after the answer prefix, at the top of text row 11. Places and lengths
// are int16_t: the caption's centring divides a signed 16-bit difference.

#include "activities/screen_layout.h"

#include <span>

#include "screen/picture.h"
#include "screen/video_services.h"
#include "vocabulary.h"

namespace wordpal {
namespace {

constexpr int16_t kPictureX = 96;
constexpr int16_t kPictureY = 60;
constexpr int16_t kAnswerPictureY = 88;
constexpr int16_t kCaptionRow = 16;
constexpr int16_t kCaptionColumn = 9;
constexpr int16_t kCaptionWidth = 20;
constexpr int kCaptionBuffer = 20;  // characters, terminator included

}  // namespace

void show_word_picture(Program& p, PicturePlace place, int16_t frame) {
  int16_t x = kPictureX;
  int16_t y = kPictureY;
  if (place != PicturePlace::PictureScreen) {
    x = static_cast<int16_t>((p.state.answer_prefix_length + 3) * 8);
    y = kAnswerPictureY;
  }
  const DrawMode mode = place == PicturePlace::LeaveAnswerGap ? DRAW_XOR : DRAW_COPY;
  draw_picture(p, x, y, std::span<const uint8_t>(p.state.word_picture), mode, frame);
}

void show_word(Program& p, int16_t word) {
  // A copy in a buffer of 20 characters: a longer text is cut to 19 rather
  // than copied past its end. No word comes near that.
  char buffer[kCaptionBuffer];
  const char* name = p.state.vocabulary.words[word].word.c_str();
  int16_t count = 0;
  while (name[count] != '\0' && count < kCaptionBuffer - 1) {
    buffer[count] = name[count];
    ++count;
  }
  buffer[count] = '\0';
  show_caption(p, buffer, count);
}

void show_caption(Program& p, const char* text, int16_t length) {
  const auto offset = static_cast<int16_t>((kCaptionWidth - length) / 2);
  set_cursor(p, kCaptionRow, kCaptionColumn);
  print_text(p, "                    ");
  set_cursor(p, kCaptionRow, static_cast<int16_t>(kCaptionColumn + offset));
  print_text(p, "%s", {text});
}

}  // namespace wordpal
