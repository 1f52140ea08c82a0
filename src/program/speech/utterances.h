#pragma once
// The program's one way to speak: at each moment that speaks it names what
// happened (a SpeechEvent) and the table in speech_rules.h says what is said,
// through its PC's host; the program never waits for it.

#include <initializer_list>

#include "speech/speech_rules.h"
#include "state/program.h"
#include "utterance_texts.h"

namespace wordpal {

// Says what `event` calls for. `news` is what the moment brings (the entry
// under the arrow, the word shown, the sentence and question, the answer),
// said where the table has Said::News: the first part a new prompt, the rest
// its next parts.
void speak(Program& p, SpeechEvent event, std::initializer_list<Utterance> news = {});

}  // namespace wordpal
