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
#include "speech/utterances.h"
#include "screen_colours.h"

namespace wordpal {
namespace {

constexpr int16_t kQuizStep = 4;

// run_quiz takes menu_choice as its activity number, so a quiz entry's
// number must be its activity's.
constexpr bool quiz_entries_numbered_as_activities() {
  for (int16_t entry = 1; entry <= kMenuEntryCount; ++entry) {
    const MenuAction action = menu_entry(entry).action;
    if (action != MenuAction::ShowPictureAndWord && action != MenuAction::Leave &&
        static_cast<int16_t>(action) != entry) {
      return false;
    }
  }
  return true;
}
static_assert(quiz_entries_numbered_as_activities());
static_assert(menu_entry(kMenuDoorEntry).action == MenuAction::Leave);

}  // namespace

void draw_arrow(Program& p, int16_t y) {
  draw_picture(p, kMenuArrowX, y, std::span<const uint8_t>(p.state.arrow_picture), DRAW_COPY, 1);
}

// The arrow was copied onto background pixels, so XOR with the same bytes
// turns it back into background.
void erase_arrow(Program& p, int16_t y) {
  draw_picture(p, kMenuArrowX, y, std::span<const uint8_t>(p.state.arrow_picture), DRAW_XOR, 1);
}

void draw_menu(Program& p) {
  set_colours(p, kMenuColours.background, kMenuColours.palette);
  clear_screen(p);
  draw_picture(p, kMenuTitlePlace.x, kMenuTitlePlace.y,
               std::span<const uint8_t>(p.state.title_picture), DRAW_COPY, 1);
  // The entries' places are the menu's; their texts are the words' (a pack
  // in another language has its own).
  for (int16_t entry = 1; entry < kMenuDoorEntry; ++entry) {  // the door is a picture
    set_cursor(p, menu_entry(entry).text_row, kMenuTextColumn);
    print_text(p, "%s", {p.state.vocabulary.texts.menu[static_cast<std::size_t>(entry - 1)]});
  }
  draw_picture(p, kMenuDoorPlace.x, kMenuDoorPlace.y,
               std::span<const uint8_t>(p.state.exit_picture), DRAW_COPY, 1);
}

void run_menu(Program& p) {
  int16_t& choice = p.state.menu_choice;
  choice = static_cast<int16_t>(choice + 1);
  if (choice == kMenuDoorEntry) choice = kMenuDoorEntry - 1;
  int16_t y = menu_entry(choice).arrow_y;
  draw_arrow(p, y);
  speak(p, SpeechEvent::ArrowLands, {menu_utterance(p.state.vocabulary, choice)});

  for (;;) {
    const int16_t key = get_key(p);
    if (key == kKeyEnter) break;
    if (key != kKeySpace) continue;
    erase_arrow(p, y);
    choice = static_cast<int16_t>(choice + 1);
    if (choice > kMenuEntryCount) choice = 1;
    y = menu_entry(choice).arrow_y;
    draw_arrow(p, y);
    speak(p, SpeechEvent::ArrowLands, {menu_utterance(p.state.vocabulary, choice)});
  }

  set_colours(p, kActivityColours.background, kActivityColours.palette);
  clear_screen(p);
  switch (menu_entry(choice).action) {
    case MenuAction::ShowPictureAndWord: run_show_picture_and_word(p, 1); break;
    case MenuAction::ChooseWord:
    case MenuAction::ChoosePicture:
    case MenuAction::AnswerQuestion: run_quiz(p, static_cast<Activity>(choice), kQuizStep); break;
    case MenuAction::Leave:
      speak(p, SpeechEvent::DoorChosen);
      restore_text_mode(p);
      restore_print_screen(p);
      throw ProgramExit{ProgramExit::Reason::ExitEntry, 0};
  }
}

}  // namespace wordpal
