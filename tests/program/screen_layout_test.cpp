// Where captions and word pictures land on the activity screens.

#include <gtest/gtest.h>

#include <string>

#include "activities/screen_layout.h"
#include "pc.h"
#include "screen/video_services.h"
#include "kit/machine.h"

namespace wordpal::test {
namespace {

struct Screen : Machine {
  Screen() { set_graphics_mode(program, 0); }

  // Columns of row 16 that hold any set pixel.
  std::string row16() {
    std::string cells;
    for (int k = 0; k < 40; ++k) {
      bool inked = false;
      for (int y = 128; y < 136; ++y) {
        inked |= pc.video().memory()[pc::Video::pixel_offset(2 * k, y)] != 0 ||
                 pc.video().memory()[pc::Video::pixel_offset(2 * k + 1, y)] != 0;
      }
      cells += inked ? '#' : '.';
    }
    return cells;
  }
};

TEST(ShowCaption, CentresInTheTwentyColumnField) {
  // Starting column by length: (20 - length) / 2 after column 9; an odd
  // length leaves the extra blank on the right.
  for (int length = 1; length <= 19; ++length) {
    Screen s;
    const std::string text(static_cast<std::size_t>(length), 'M');
    show_caption(s.program, text.c_str(), static_cast<int16_t>(length));
    const int start = 9 + (20 - length) / 2;
    EXPECT_EQ(s.row16(), std::string(start, '.') + std::string(length, '#') +
                             std::string(40 - start - length, '.'))
        << "length " << length;
  }
}

TEST(ShowWord, WordsStartWhereTheirLengthPutsThem) {
  struct Case {
    int16_t word;
    int column, length;
  };
  const Case cases[] = {{27, 18, 2} /* TV */,
                        {26, 14, 10} /* flashlight */,
                        {47, 14, 9} /* astronaut */,
                        {7, 17, 3} /* egg */};
  for (const Case& c : cases) {
    Screen s;
    show_word(s.program, 26);  // a longer caption first: no trace of it stays
    show_word(s.program, c.word);
    EXPECT_EQ(s.row16(), std::string(c.column, '.') + std::string(c.length, '#') +
                             std::string(40 - c.column - c.length, '.'))
        << c.word;
  }
}

TEST(ShowWordPicture, AnswerPictureFollowsThePrefixAndXorErasesIt) {
  Screen s;
  // One frame of 8 by 2, three frames in the buffer.
  const uint8_t frame[] = {8, 0, 2, 0, 0, 0, 0x11, 0x22, 0x33, 0x44};
  for (int f = 0; f < 3; ++f)
    std::copy(std::begin(frame), std::end(frame), s.state.word_picture.begin() + 10 * f);
  s.state.answer_prefix_length = 22;  // "Yes, Daddy has a funny"
  show_word_picture(s.program, PicturePlace::AnswerGap, 1);
  auto memory = s.pc.video().memory();
  EXPECT_EQ(memory[pc::Video::pixel_offset(200 / 4, 88)], 0x11);
  EXPECT_EQ(memory[pc::Video::pixel_offset(200 / 4 + 1, 89)], 0x44);
  show_word_picture(s.program, PicturePlace::LeaveAnswerGap, 1);
  EXPECT_EQ(memory[pc::Video::pixel_offset(200 / 4, 88)], 0);
  EXPECT_EQ(memory[pc::Video::pixel_offset(200 / 4 + 1, 89)], 0);
  // Codes 1 to 3 ignore the prefix.
  show_word_picture(s.program, PicturePlace::PictureScreen, 2);
  EXPECT_EQ(memory[pc::Video::pixel_offset(96 / 4, 60)], 0x11);
}

}  // namespace
}  // namespace wordpal::test
