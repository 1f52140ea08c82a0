#pragma once
// What the program tells a screen reader and never says aloud: the options
// of activities 3 and 4, which are pictures, and whether an answer was right
// (heard otherwise only as a tune). The answer itself is said (speak).

#include <string>

#include "state/program.h"
#include "utterance_texts.h"

namespace wordpal {

// The picture of word `w` is shown as an option.
inline void announce_option(Program& p, int16_t w) {
  p.pc.announce("Picture: " + word_utterance(p.state.vocabulary, w).text);
}
inline void announce_right(Program& p) { p.pc.announce("Right!"); }
inline void announce_wrong(Program& p) { p.pc.announce("Not that one."); }

}  // namespace wordpal
