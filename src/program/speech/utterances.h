#pragma once
// The program's one way to speak: it asks its PC's host to say an utterance
// (utterance_texts.h names them) and never waits for it.

#include "state/program.h"
#include "utterance_texts.h"

namespace wordpal {

// Asks the PC's host to say `u` now; the program never waits for it.
inline void speak(Program& p, const Utterance& u) { p.pc.say(u.name, u.text); }

}  // namespace wordpal
