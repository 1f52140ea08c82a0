// menu_choice is the menu's only memory: the menu after activity k starts on
// entry k + 1, except after activity 4, where it starts on 4 again, never on
// the exit icon. Keys other than Space and Enter are ignored in silence.
// Entries and the arrow's line computed from them are int16_t, as the
// menu's arithmetic is.

#include "app/menu.h"

#include <span>

#include "activities/quiz.h"
#include "activities/show_picture_and_word.h"
#include "app/machine.h"
#include "input/keyboard_input.h"
#include "screen/picture.h"
#include "screen/video_services.h"
#include "screen_colours.h"

namespace wordpal {
namespace {

constexpr int16_t kExitEntry = 5;
constexpr int16_t kArrowX = 272;
constexpr int16_t kExitArrowY = 163;  // not 152 as the rule would give
constexpr int16_t kQuizStep = 4;

int16_t arrow_line(int16_t entry) {
  return entry == kExitEntry ? kExitArrowY : static_cast<int16_t>(24 * entry + 32);
}

}  // namespace

void draw_arrow(Program& p, int16_t y) {
  draw_picture(p, kArrowX, y, std::span<const uint8_t>(p.state.arrow_picture), DRAW_COPY, 1);
}

// The arrow was copied onto background pixels, so XOR with the same bytes
// turns it back into background.
void erase_arrow(Program& p, int16_t y) {
  draw_picture(p, kArrowX, y, std::span<const uint8_t>(p.state.arrow_picture), DRAW_XOR, 1);
}

void draw_menu(Program& p) {
  set_colours(p, kMenuColours.background, kMenuColours.palette);
  clear_screen(p);
  draw_picture(p, 40, 11, std::span<const uint8_t>(p.state.title_picture), DRAW_COPY, 1);
  for (std::size_t i = 0; i < menu_items.size(); ++i) {
    set_cursor(p, static_cast<int16_t>(8 + 3 * i), 4);
    print_text(p, menu_items[i]);
  }
  draw_picture(p, 36, 168, std::span<const uint8_t>(p.state.exit_picture), DRAW_COPY, 1);
}

void run_menu(Program& p) {
  int16_t& choice = p.state.menu_choice;
  choice = static_cast<int16_t>(choice + 1);
  if (choice == kExitEntry) choice = 4;
  int16_t y = static_cast<int16_t>(24 * choice + 32);
  draw_arrow(p, y);

  for (;;) {
    const int16_t key = get_key(p);
    if (key == kKeyEnter) break;
    if (key != kKeySpace) continue;
    erase_arrow(p, y);
    choice = static_cast<int16_t>(choice + 1);
    if (choice > kExitEntry) choice = 1;
    y = arrow_line(choice);
    draw_arrow(p, y);
  }

  set_colours(p, kActivityColours.background, kActivityColours.palette);
  clear_screen(p);
  switch (choice) {
    case static_cast<int16_t>(Activity::ShowPictureAndWord):
      run_show_picture_and_word(p, 1);
      break;
    case static_cast<int16_t>(Activity::ChooseWord):
    case static_cast<int16_t>(Activity::ChoosePicture):
    case static_cast<int16_t>(Activity::AnswerQuestion):
      run_quiz(p, static_cast<Activity>(choice), kQuizStep);
      break;
    case kExitEntry:
      restore_text_mode(p);
      restore_print_screen(p);
      throw ProgramExit{ProgramExit::Reason::ExitEntry, 0};
    default:
      break;
  }
}

}  // namespace wordpal
