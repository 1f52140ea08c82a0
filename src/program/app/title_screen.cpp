// The title buffer is cleared before the read: a missing or short "wordpal"
// then leaves zeros where the file had no bytes, and a zero header draws
// nothing, instead of drawing whatever the memory held.

#include "app/title_screen.h"

#include <vector>

#include "input/keyboard_input.h"
#include "screen/picture.h"
#include "screen/picture_loading.h"
#include "screen/video_services.h"
#include "screen_colours.h"

namespace wordpal {

void show_title_screen(Program& p) {
  std::vector<uint8_t> buffer(kTitleImageBytes, 0);
  load_picture(p, buffer, "wordpal");
  set_colours(p, kTitleColours.background, kTitleColours.palette);
  draw_picture(p, 0, 0, buffer, DRAW_COPY, 1);
}

// The count starts at the machine value rather than 0 (19999 polls on a PC,
// 19746 on an AT), as it always has.
void wait_on_title(Program& p, int machine) {
  int counter = machine;
  for (;;) {
    if (key_pending(p)) return;
    if (counter >= TITLE_WAIT_POLLS) return;
    ++counter;
  }
}

}  // namespace wordpal
