// Keys at the program's prompts. Alt-S is the sound switch wherever a prompt
// reads a key, so the caller never sees it and simply keeps waiting.

#include "input/keyboard_input.h"

namespace wordpal {
namespace {

constexpr int16_t kScanAltS = 0x1F;
constexpr int16_t kScanAltR = 0x13;

int16_t read_key(Program& p, bool alt_r_counts) {
  for (;;) {
    int16_t code = get_char(p);
    if (code >= 'a' && code <= 'z') code = static_cast<int16_t>(code - 0x20);
    if (code != 0) return code;
    // An extended key: its scan code follows.
    const int16_t scan = get_char(p);
    if (scan == kScanAltS) {
      p.state.sound_on = static_cast<int16_t>(-p.state.sound_on);
      p.pc.sound_switched(p.state.sound_on == 1);  // for a host that shows it
      continue;
    }
    return (alt_r_counts && scan == kScanAltR) ? kKeyRepeat : 0;
  }
}

}  // namespace

int16_t get_char(Program& p) { return p.pc.char_input_no_echo(); }

int16_t key_pending(Program& p) { return p.pc.keyboard_pending() ? 1 : 0; }

void flush_keyboard(Program& p) { p.pc.keyboard_flush(); }

int16_t get_key(Program& p) { return read_key(p, false); }

int16_t get_answer_key(Program& p) { return read_key(p, true); }

}  // namespace wordpal
