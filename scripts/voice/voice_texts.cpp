// The voice bank's script asks the program for its own texts here, so that
// they have one home:
//   wordpal_voice_texts          every utterance, "NAME<TAB>TEXT" a line
//   wordpal_voice_texts --jingle the intro jingle, "FREQUENCY UNITS" a line
//                                (frequency 0 for a rest), to measure the
//                                loudness the voice is matched to

#include <cstdio>
#include <cstring>

#include "app/intro.h"
#include "utterance_texts.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--jingle") == 0) {
    for (const wordpal::Note& note : wordpal::intro_jingle) {
      const unsigned frequency = note.frequency == wordpal::REST_NOTE ? 0 : note.frequency;
      std::printf("%u %u\n", frequency, static_cast<unsigned>(note.duration));
    }
    return 0;
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: wordpal_voice_texts [--jingle]\n");
    return 2;
  }
  for (const wordpal::Utterance& u : wordpal::all_utterances(wordpal::built_in_vocabulary())) {
    std::printf("%s\t%s\n", u.name.c_str(), u.text.c_str());
  }
  return 0;
}
