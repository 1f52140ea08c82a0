// The jingle does not look at sound_on: no key has been read yet in the run,
// so the sound is always on here.

#include "app/intro.h"

#include "app/machine.h"
#include "screen/logo.h"
#include "screen/picture.h"
#include "screen/video_services.h"
#include "sound/speaker_sounds.h"

namespace wordpal {

void play_intro(Program& p) {
  disable_print_screen(p);
  show_logo(p, "logo.dat", 0, 0, DRAW_COPY);
  for (const Note& note : intro_jingle) play_note(p, note);
  // 38 characters in columns 1 to 38 of the last row; no line end, so the
  // screen does not scroll.
  set_cursor(p, 24, 1);
  print_text(p, "%s", {p.state.vocabulary.texts.loading.c_str()});
}

}  // namespace wordpal
