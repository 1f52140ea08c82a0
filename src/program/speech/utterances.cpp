/*
 * Walks the event's row from said_for and turns each step into calls on the PC's host: the
 * moment's news, one of the two fixed asides, or a repeat of the prompt the host has kept.
 */
#include "speech/utterances.h"

namespace wordpal {

void speak(Program& p, SpeechEvent event, std::initializer_list<Utterance> news) {
  for (const Said said : said_for(event)) {
    switch (said) {
      case Said::News: {
        // The first news part starts a new prompt; each later one is marked as continuing it. When
        // news is empty, this step says nothing.
        Saying part = Saying::Prompt;
        for (const Utterance& u : news) {
          p.pc.say(u.name, u.text, part);
          part = Saying::PromptGoesOn;
        }
        break;
      }
      case Said::TryAgain: {
        const Utterance u = try_again_utterance(p.state.vocabulary);
        p.pc.say(u.name, u.text, Saying::Aside);
        break;
      }
      case Said::Goodbye: {
        const Utterance u = goodbye_utterance(p.state.vocabulary);
        p.pc.say(u.name, u.text, Saying::Aside);
        break;
      }
      case Said::PromptAgain: p.pc.say_prompt_again(); break;
    }
  }
}

}  // namespace wordpal
