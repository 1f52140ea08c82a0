// The packs shipped in data/packs: each reads with no problem, as WordPal and
// `wordpal-pic pack-check` read it; the translations teach the English
// pack's words with its pictures; and a pack with a voice has every clip.

#include <gtest/gtest.h>

#include "pack_commands.h"
#include "pack_fixtures.h"
#include "pic_fixtures.h"
#include "speak_plan.h"

namespace {

// One shipped pack: its folder id, its display name, and whether its voice/ is expected to hold
// every clip.
struct ShippedPack {
  const char* id;
  const char* name;
  bool voiced;  // its voice/ holds every clip
};

// Only the translations carry a voice; the English pack is checked without one.
const ShippedPack kShipped[] = {
    {"en", "Fifty English words", false},
    {"es", "Cincuenta palabras en español", true},
    {"fr", "Cinquante mots en français", true},
};

// WORDPAL_SOURCE_DIR is a macro giving the source tree's root. The result is, for example,
// ".../data/packs/es".
std::string folder(const ShippedPack& p) {
  return std::string(WORDPAL_SOURCE_DIR) + "/data/packs/" + p.id;
}

TEST(ShippedPacks, EachPassesPackCheck) {
  for (const ShippedPack& p : kShipped) {
    SCOPED_TRACE(p.id);
    const auto checked = pic_test::run({"pack-check", folder(p)});
    EXPECT_EQ(checked.status, 0) << checked.err;
    // For es, the expected line reads: pack es "Cincuenta palabras en español" (es), 50 words.
    EXPECT_NE(checked.out.find(std::string("pack ") + p.id + " \"" + p.name + "\" (" + p.id +
                               "), 50 words"),
              std::string::npos)
        << checked.out;
  }
}

TEST(ShippedPacks, TranslationsKeepTheEnglishWordsPicturesAndOrder) {
  const wordpal::PackFiles english = pic::read_pack_folder(pack_test::kEnglishPack);
  const auto en = wordpal::read_word_pack(english);
  ASSERT_TRUE(en.pack);
  for (const ShippedPack& p : kShipped) {
    SCOPED_TRACE(p.id);
    const wordpal::PackFiles files = pic::read_pack_folder(folder(p));
    const auto reading = wordpal::read_word_pack(files);
    ASSERT_TRUE(reading.pack);
    const wordpal::WordPack& pack = *reading.pack;
    // Each translation must have the same number of words and the same id at each index. Each
    // picture must be byte-identical to the English pack's picture of that id.
    ASSERT_EQ(pack.words.size(), en.pack->words.size());
    for (std::size_t i = 0; i < pack.words.size(); ++i) {
      const std::string& id = en.pack->words[i].id;
      EXPECT_EQ(pack.words[i].id, id);
      const std::string picture = "pictures/" + id + ".png";
      EXPECT_TRUE(files.at(picture) == english.at(picture)) << picture << " differs from en's";
    }
    if (p.voiced) {
      // A synthetic voice says so, for a parent deciding whether to record.
      ASSERT_TRUE(pack.ext.count("ext_voice")) << "no #ext_voice: line";
      // The ext_voice header is read into pack.ext. A voiced pack must have it, and its value must
      // start with "synthetic".
      EXPECT_TRUE(pack.ext.at("ext_voice").starts_with("synthetic")) << pack.ext.at("ext_voice");
    }
  }
}

TEST(ShippedPacks, AVoicedPackHasEveryClip) {
  for (const ShippedPack& p : kShipped) {
    if (!p.voiced) continue;
    SCOPED_TRACE(p.id);
    const wordpal::PackFiles files = pic::read_pack_folder(folder(p));
    const auto reading = wordpal::read_word_pack(files);
    ASSERT_TRUE(reading.pack);
    std::set<std::string> voice;
    for (const auto& [name, bytes] : files)
      if (name.starts_with("voice/")) voice.insert(name.substr(6));
    // With replace off, every clip lacking a file lands in plan.make, and each one is reported as
    // a failure of its own.
    const pic::SpeakPlan plan = pic::plan_speaking(pic::pack_clips(*reading.pack), voice, false);
    for (const pic::SpokenClip& missing : plan.make)
      ADD_FAILURE() << missing.name << " is missing (wordpal-pic pack-speak makes it)";
    // Every clip file the reader found must be a clip the plan keeps.
    EXPECT_EQ(reading.pack->clips.size(), plan.kept.size());
  }
}

}  // namespace
