// What a spreadsheet or an editor writes reads as the pack meant: a
// byte-order mark, CR LF line ends, empty cells at the ends of lines, blank
// lines, quoted cells, columns in another order, notes in ext_ columns and
// headers, and a pack in another language with its own screen texts.

#include <gtest/gtest.h>

#include "pack_fixtures.h"
#include "pic_fixtures.h"
#include "word_pack.h"

namespace {

using pack_test::bytes_of;

TEST(WordPackReading, TakesWhatSpreadsheetsWrite) {
  wordpal::PackFiles files = pack_test::small_pack();
  // The table has a byte-order mark, CR LF ends, trailing tabs on header lines, and a header
  // quoted whole with doubled quotes. It also has a look-alike line with two blanks, a row of only
  // tabs, a fully empty line, and reordered columns with an ext_note column and an empty last
  // column.
  files["pack.tsv"] = bytes_of(
      "\xEF\xBB\xBF#format:wordpal-pack-1\t\t\r\n"
      "#id:farm\r\n#name:On the farm\t\t\t\r\n#language:en-GB\r\n#author:Ms Rivera\r\n"
      "\"#licence:CC BY \"\"4.0\"\"\"\r\n#ext_week:12\r\n#look-alike:pig  dog\r\n"
      "\t\t\t\r\n"
      "answer\tword\tid\text_note\tsentence\tquestion\t\r\n"
      "The [cow] is here.\tcow\tcow\tbig\tThe cow says \"\"moo\"\".\tWhat is here?\r\n"
      "Yes, the [hen] is here.\then\then\t\tThe hen is here.\tIs the hen here?\t\t\r\n"
      "\r\n"
      "The [pig] is here.\tpig\tpig\t\t\"The pig is \"\"pink\"\".\"\tWhat is here?\r\n"
      "The [dog] is here.\tdog\tdog\tx\tThe dog is here.\tWhat is here?\r\n");
  files["README.txt"] = bytes_of("notes of the pack's own");
  // The clip files open with the Ogg and WAV signatures, since the reader refuses a clip whose
  // content does not match its extension.
  files["voice/word-cow.ogg"] = bytes_of("OggS\0\2rest");
  files["voice/menu-door.wav"] = bytes_of("RIFF\0\0\0\0WAVEfmt ");
  const wordpal::PackReading reading = wordpal::read_word_pack(files);
  // Each problem is reported as a failure, so its text shows in the test's output.
  for (const auto& problem : reading.problems) ADD_FAILURE() << problem.text();
  ASSERT_TRUE(reading.pack);
  const wordpal::WordPack& pack = *reading.pack;
  EXPECT_EQ(pack.licence, "CC BY \"4.0\"");
  EXPECT_EQ(pack.name, "On the farm");
  EXPECT_EQ(pack.language, "en-GB");
  EXPECT_EQ(pack.ext.at("ext_week"), "12");
  ASSERT_EQ(pack.words.size(), 4u);
  // The cow's sentence is not quoted whole, so its doubled quotes stay as written. The pig's
  // sentence is quoted whole, so it is unquoted.
  EXPECT_EQ(pack.words[0].sentence, "The cow says \"\"moo\"\".")
      << "unquoted only when quoted whole";
  EXPECT_EQ(pack.words[0].ext.at("ext_note"), "big");
  // "Yes, the [hen] is here." splits into "Yes, the" with no trailing blank, and " is here." with
  // its leading blank.
  EXPECT_EQ(pack.words[1].answer_prefix, "Yes, the");
  EXPECT_EQ(pack.words[1].answer_tail, " is here.");
  EXPECT_EQ(pack.words[2].sentence, "The pig is \"pink\".");
  EXPECT_EQ(pack.words[3].id, "dog");
  // Both files in voice/ are taken as clips, one .ogg and one .wav.
  EXPECT_EQ(pack.clips.size(), 2u);
  EXPECT_EQ(pack.look_alike, (std::vector<std::vector<std::string>>{{"pig", "dog"}}))
      << "ids by blanks, however many";
  // en-GB counts as English, so the menu texts come from the program rather than the pack.
  EXPECT_EQ(pack.texts.menu[3], "Read Sentence, Answer Question")
      << "English gets the program's own";
}

TEST(WordPackReading, APackInAnotherLanguageBringsItsScreenTexts) {
  wordpal::PackFiles files = pack_test::small_pack();
  std::string text = pack_test::kHeader;
  // 12 is the length of "#language:en". That text is swapped for the Spanish language line and the
  // screen-text headers a non-English pack must bring.
  text.replace(text.find("#language:en"), 12,
               "#language:es\n#menu-1:Ver Dibujo y Palabra\n#menu-2:Dibujo, Elegir Palabra\n"
               "#menu-3:Palabra, Elegir Dibujo\n#menu-4:Leer y Contestar\n#say-menu-1:Ver dibujo y "
               "palabra\n#say-menu-2:Dibujo\n#say-menu-3:Palabra\n#say-menu-4:Leer\n"
               "#say-menu-door:Salir\n#say-goodbye:Adi\xC3\xB3s\n#say-try-again:Otra vez\n"
               "#loading:Cargando; un momento...");
  files["pack.tsv"] = bytes_of(text + pack_test::row("cow") + pack_test::row("hen") +
                               pack_test::row("pig") + pack_test::row("dog"));
  const wordpal::PackReading reading = wordpal::read_word_pack(files);
  for (const auto& problem : reading.problems) ADD_FAILURE() << problem.text();
  ASSERT_TRUE(reading.pack);
  EXPECT_EQ(reading.pack->texts.menu[0], "Ver Dibujo y Palabra");
  EXPECT_EQ(reading.pack->texts.goodbye_said, "Adi\xC3\xB3s") << "a spoken text is not drawn";
  EXPECT_EQ(reading.pack->texts.try_again_said, "Otra vez");
  EXPECT_EQ(reading.pack->texts.loading, "Cargando; un momento...");
}

}  // namespace

namespace {

// The example in docs/word-packs.md, as written there, is a good pack.
TEST(WordPackReading, TheDocumentedExampleReads) {
  const std::vector<uint8_t> doc =
      pic_test::read_file(std::string(WORDPAL_SOURCE_DIR) + "/docs/word-packs.md");
  const std::string text(doc.begin(), doc.end());
  // The example is the first fenced block after the "### An example" heading. Adding 4 skips the
  // three backticks and the newline, and the example ends at the next fence.
  const std::size_t start = text.find("```\n", text.find("### An example")) + 4;
  const std::string example = text.substr(start, text.find("```", start) - start);
  wordpal::PackFiles files;
  files["pack.tsv"] = pack_test::bytes_of(example);
  // 312 by 63 is three 104-pixel stills side by side, a picture size the reader accepts.
  for (const char* id : {"cow", "hen", "pig", "tractor"})
    files[std::string("pictures/") + id + ".png"] = pack_test::activity_png(312, 63);
  const wordpal::PackReading reading = wordpal::read_word_pack(files);
  for (const auto& problem : reading.problems) ADD_FAILURE() << problem.text();
  ASSERT_TRUE(reading.pack);
  EXPECT_EQ(reading.pack->words.size(), 4u);
  // The first word's ext_note field is present but empty, not absent, so at() finds it.
  EXPECT_EQ(reading.pack->words[0].ext.at("ext_note"), "") << "an empty last cell is a field";
  EXPECT_EQ(reading.pack->words[3].ext.at("ext_note"), "new word");
}

}  // namespace
