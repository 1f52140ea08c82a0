// Start-up runs in a fixed order: the machine check, the graphics mode, the
// intro, the three menu pictures under three background colours, the title
// screen and its wait, the word order, and then the menu without end.

#include "app/wordpal_main.h"

#include <span>

#include "app/intro.h"
#include "app/machine.h"
#include "app/menu.h"
#include "app/title_screen.h"
#include "input/keyboard_input.h"
#include "screen/picture_loading.h"
#include "screen/video_services.h"

namespace wordpal {
namespace {

// In the video mode DOS left; nothing else is touched on this path. The
// message names only the PC and the XT, though the AT runs too.
[[noreturn]] void refuse_pcjr(Program& p) {
  clear_screen(p);
  set_cursor(p, 8, 5);
  print_text(p, "This program version will only\n");
  set_cursor(p, 10, 5);
  print_text(p, "  work on an IBM PC or XT.\n\n\n");
  throw ProgramExit{ProgramExit::Reason::Refused, 0};
}

void load_menu_pictures(Program& p) {
  ProgramState& s = p.state;
  // The changing background is the only sign of progress.
  set_colours(p, 9, 0);
  load_picture(p, std::span<uint8_t>(s.arrow_picture), "arrow.pic");
  set_colours(p, 10, 0);
  load_picture(p, std::span<uint8_t>(s.exit_picture), "salida.pic");
  set_colours(p, 11, 0);
  load_picture(p, std::span<uint8_t>(s.title_picture), "title.pic");
}

}  // namespace

void wordpal_main(Program& p) {
  const int machine = machine_type(p);
  if (machine == 0) refuse_pcjr(p);

  set_graphics_mode(p, 0);
  play_intro(p);
  load_menu_pictures(p);
  flush_keyboard(p);  // keys typed during the intro and the loading
  show_title_screen(p);
  wait_on_title(p, machine);
  flush_keyboard(p);  // the key that ended the wait never reaches the menu
  for (int16_t i = 0; i < p.state.vocabulary.count(); ++i) p.state.word_order[i] = i;
  for (;;) {
    draw_menu(p);
    run_menu(p);
  }
}

ProgramExit run_wordpal(Program& program) {
  try {
    wordpal_main(program);
  } catch (const ProgramExit& end) {
    return end;
  }
}

}  // namespace wordpal
