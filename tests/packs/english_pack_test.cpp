// data/packs/en is the program's own words: read by the pack reader from the
// folder, it is the same as the copy compiled in, its screen texts are the
// program's own, and every picture is the picture disk's source.

#include <gtest/gtest.h>

#include <cctype>

#include "menu_layout.h"
#include "pack_fixtures.h"
#include "png_io.h"
#include "screen_texts.h"
#include "utterance_texts.h"
#include "vocabulary.h"
#include "word_pack.h"

namespace {

TEST(EnglishPack, EqualsTheBuiltInWords) {
  const wordpal::PackReading reading =
      wordpal::read_word_pack(pic::read_pack_folder(pack_test::kEnglishPack));
  for (const auto& problem : reading.problems) ADD_FAILURE() << problem.text();
  ASSERT_TRUE(reading.pack);
  const wordpal::WordPack& pack = *reading.pack;
  EXPECT_EQ(pack.id, "en");
  EXPECT_EQ(pack.language, "en");
  const wordpal::Vocabulary built_in = wordpal::built_in_vocabulary();
  ASSERT_EQ(pack.words.size(), built_in.words.size());
  EXPECT_EQ(wordpal::vocabulary_of(pack, wordpal::PictureNames::ByWord).look_alike,
            built_in.look_alike);
  for (std::size_t w = 0; w < pack.words.size(); ++w) {
    const wordpal::VocabularyWord& record = built_in.words[w];
    const wordpal::PackWord& word = pack.words[w];
    SCOPED_TRACE(record.word);
    std::string id = record.word;
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(word.id, id) << "the id names the clips as the voice bank does";
    EXPECT_EQ(word.word, record.word);
    EXPECT_EQ(word.sentence, record.sentence);
    EXPECT_EQ(word.question, record.question);
    EXPECT_EQ(word.answer_prefix, record.answer_prefix);
    EXPECT_EQ(word.answer_tail, record.answer_tail);
    // The picture, as the picture tool reads the disk's source.
    const pic::PixelImage source = pic::to_pixel_values(
        pic::read_png(std::string(WORDPAL_SOURCE_DIR) + "/data/art/words/" + id + ".png"),
        pic::Screen::Activity, id);
    EXPECT_EQ(word.picture.frames, 3);
    EXPECT_EQ(word.picture.values, source.values);
  }
  for (int16_t entry = 1; entry <= 4; ++entry) {
    EXPECT_EQ(pack.texts.menu[entry - 1], wordpal::menu_entry(entry).text);
    EXPECT_EQ(pack.texts.menu_said[entry - 1], wordpal::menu_entry(entry).spoken);
  }
  EXPECT_EQ(pack.texts.menu_said[4], wordpal::menu_entry(wordpal::kMenuDoorEntry).spoken);
  EXPECT_EQ(pack.texts.goodbye_said, wordpal::kGoodbyeSaid);
  EXPECT_EQ(pack.texts.try_again_said, wordpal::kTryAgainSaid);
  EXPECT_EQ(pack.texts.loading, wordpal::kLoadingText);
}

// The disk's sources are palette PNGs; an RGBA one (as most editors save)
// decodes as the picture tool decodes it too.
TEST(EnglishPack, RgbaPicturesDecodeAsTheToolDecodesThem) {
  const std::vector<uint8_t> png = pack_test::activity_png(312, 63);
  wordpal::PackFiles files = pack_test::small_pack();
  const auto pack = wordpal::read_word_pack(files).pack;
  ASSERT_TRUE(pack);
  const pic::PixelImage expected =
      pic::to_pixel_values(pic::decode_png(png, "fixture"), pic::Screen::Activity, "fixture");
  EXPECT_EQ(pack->words[0].picture.values, expected.values);
  EXPECT_EQ(pack->words[2].picture.frames, 1) << "the pig is a still";
}

}  // namespace
