#pragma once
// What `pack-speak` makes for a pack, decided before any sound is made: every
// clip the pack's texts give (each word's four and the menu's seven), what
// each says, and which of them are left alone because the pack's voice/
// already holds them (a parent's recording is never overwritten unless asked).

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "word_pack.h"

namespace pic {

enum class ClipKind {
  Alone,     // a word or a menu entry, heard with nothing around it
  Sentence,  // a sentence, a question or an answer, carried by its context
};

struct SpokenClip {
  std::string name;  // "word-cat", "menu-door"
  std::string text;  // what the voice says
  ClipKind kind = ClipKind::Alone;
};

// Every clip of the pack in the order the program's own bank lists them: the
// menu, "goodbye" and "try-again", then each word's word, sentence, question
// and answer (the answer whole, the word in its place).
std::vector<SpokenClip> pack_clips(const wordpal::WordPack& pack);

struct SpeakPlan {
  std::vector<SpokenClip> make;     // to be made, as voice/NAME.ogg
  std::vector<std::string> kept;    // already in voice/, left as they are
  std::vector<std::string> remove;  // voice/ files a made clip replaces (NAME.wav)
};

// `voice_files`: the names of the files in the pack's voice/ ("word-cat.wav").
// Without `replace`, a clip with a file of either kind is kept; with it, every
// clip is made and a .wav of the same name goes, so that no clip is there twice.
SpeakPlan plan_speaking(const std::vector<SpokenClip>& clips,
                        const std::set<std::string>& voice_files, bool replace);

// The synthesizer's voice for a pack's BCP-47 language tag: its primary
// language and, for a region the synthesizer knows apart, the region
// ("pt-BR" is "pt-br", "es-419" is "es-419", "fr-CA" is "fr"). Nothing for a
// tag with no voice in it.
std::optional<std::string> synthesizer_voice(const std::string& language);

}  // namespace pic
