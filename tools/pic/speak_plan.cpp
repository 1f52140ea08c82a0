/*
 * Lists a pack's clips from its texts, then decides which to make, keep or remove by checking them
 * against the file names already in the pack's voice folder. It also maps a language tag to a
 * synthesizer voice. pack_clips feeds plan_speaking; synthesizer_voice is separate and works only
 * on the tag.
 */
#include "speak_plan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace pic {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// True when the part has between least and most characters, all lower-case a to z; the caller
// lowers the tag first, so upper-case input still passes.
bool letters(std::string_view part, std::size_t least, std::size_t most) {
  return part.size() >= least && part.size() <= most &&
         std::all_of(part.begin(), part.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The regions the synthesizer has a voice of their own for; any other region
// is spoken in its language's voice.
constexpr std::array<std::string_view, 6> kRegionVoices = {"en-gb", "en-us", "es-419",
                                                           "fr-be", "fr-ch", "pt-br"};

}  // namespace

std::vector<SpokenClip> pack_clips(const wordpal::WordPack& pack) {
  const wordpal::PackScreenTexts& texts = pack.texts;
  std::vector<SpokenClip> clips;
  for (std::size_t entry = 0; entry < 4; ++entry)
    clips.push_back({"menu-" + std::to_string(entry + 1), texts.menu_said[entry], ClipKind::Alone});
  clips.push_back({"menu-door", texts.menu_said[4], ClipKind::Alone});
  clips.push_back({"goodbye", texts.goodbye_said, ClipKind::Alone});
  clips.push_back({"try-again", texts.try_again_said, ClipKind::Alone});
  for (const wordpal::PackWord& w : pack.words) {
    clips.push_back({"word-" + w.id, w.word, ClipKind::Alone});
    clips.push_back({"sentence-" + w.id, w.sentence, ClipKind::Sentence});
    clips.push_back({"question-" + w.id, w.question, ClipKind::Sentence});
    // The answer is joined from three texts: prefix "It is a", word "cat" and tail "." make "It is
    // a cat.".
    clips.push_back(
        {"answer-" + w.id, w.answer_prefix + " " + w.word + w.answer_tail, ClipKind::Sentence});
  }
  return clips;
}

SpeakPlan plan_speaking(const std::vector<SpokenClip>& clips,
                        const std::set<std::string>& voice_files, bool replace) {
  SpeakPlan plan;
  for (const SpokenClip& clip : clips) {
    const bool ogg = voice_files.count(clip.name + ".ogg") > 0;
    const bool wav = voice_files.count(clip.name + ".wav") > 0;
    if ((ogg || wav) && !replace) {
      plan.kept.push_back(clip.name);
      continue;
    }
    plan.make.push_back(clip);
    // Only a .wav is listed for removal: the made clip is written as NAME.ogg, so a .wav left
    // beside it would hold the same clip twice.
    if (wav) plan.remove.push_back(clip.name + ".wav");
  }
  return plan;
}

std::optional<std::string> synthesizer_voice(const std::string& language) {
  const std::string tag = lower(language);
  const std::size_t dash = tag.find('-');
  const std::string primary = tag.substr(0, dash);
  // An empty tag, or one whose first subtag is not two or three letters, has no voice.
  if (!letters(primary, 2, 3)) return std::nullopt;
  if (dash != std::string::npos) {
    // The region follows the language, after a script if there is one
    // ("sr-Latn-RS"); its voice is used when the synthesizer has one.
    std::string_view rest = std::string_view(tag).substr(dash + 1);
    // Walks the subtags: "sr-Latn-RS" lowers to "sr-latn-rs", tries "sr-latn", steps past the
    // four-letter script, tries "sr-rs", finds neither and falls back to "sr".
    for (;;) {
      const std::string_view part = rest.substr(0, rest.find('-'));
      const std::string candidate = primary + "-" + std::string(part);
      if (std::find(kRegionVoices.begin(), kRegionVoices.end(), candidate) != kRegionVoices.end())
        return candidate;
      // A part of any length but four, or the last part, ends the search, so "fr-ca" is tried once
      // and the result is "fr".
      if (part.size() != 4 || rest.size() == part.size()) break;  // only past a script
      rest = rest.substr(part.size() + 1);
    }
  }
  return primary;
}

}  // namespace pic
