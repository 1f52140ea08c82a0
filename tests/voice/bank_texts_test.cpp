// The voice bank against the program: every utterance the program can ask
// for has its clip, made from the text the program shows now. A text changed
// in the program's tables without the bank made again fails here: run
// scripts/voice/make-voice-bank.py.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "utterance_texts.h"
#include "voice_bank.h"

namespace wordpal {
namespace {

namespace fs = std::filesystem;

const fs::path kBank = fs::path(WORDPAL_SOURCE_DIR) / "data" / "voice";

struct ManifestRow {
  std::string name, text, spoken;
};

std::vector<ManifestRow> manifest() {
  std::ifstream in(kBank / "manifest.txt");
  std::vector<ManifestRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    const auto tab2 = line.find('\t', tab + 1);
    rows.push_back(
        {line.substr(0, tab), line.substr(tab + 1, tab2 - tab - 1), line.substr(tab2 + 1)});
  }
  return rows;
}

TEST(VoiceBankTexts, EveryClipMadeFromTheProgramsTextAsItIsNow) {
  std::map<std::string, ManifestRow> made;
  for (const ManifestRow& row : manifest()) made[row.name] = row;
  const std::vector<Utterance> wanted = all_utterances(built_in_vocabulary());
  EXPECT_EQ(wanted.size(), 207u);
  EXPECT_EQ(made.size(), wanted.size()) << "the manifest lists clips the program never says";
  for (const Utterance& u : wanted) {
    const auto it = made.find(u.name);
    if (it == made.end()) {
      ADD_FAILURE() << u.name << " (\"" << u.text << "\") has no clip: make the bank again";
      continue;
    }
    EXPECT_EQ(it->second.text, u.text)
        << u.name << " was made from an older text: make the bank again";
    EXPECT_FALSE(it->second.spoken.empty()) << u.name;
    EXPECT_TRUE(fs::is_regular_file(kBank / (u.name + ".ogg"))) << u.name << ".ogg is missing";
  }
}

TEST(VoiceBankTexts, NamesAreTheWordsInLowerCase) {
  const Vocabulary english = built_in_vocabulary();
  EXPECT_EQ(word_utterance(english, 27).name, "word-tv");
  EXPECT_EQ(word_utterance(english, 27).text, "TV");
  EXPECT_EQ(answer_utterance(english, 7).name, "answer-egg");
  EXPECT_EQ(answer_utterance(english, 7).text, "The bird is in the egg.");
  EXPECT_EQ(answer_utterance(english, 27).text, "Yes, the TV is new.");
  EXPECT_EQ(menu_utterance(english, 5).name, "menu-door");
  // The menu says what the child will do, not the written label.
  EXPECT_EQ(menu_utterance(english, 5).text, "Stop playing");
  EXPECT_EQ(menu_utterance(english, 4).text, "Listen and answer");
  EXPECT_EQ(goodbye_utterance(english).name, "goodbye");
  EXPECT_EQ(try_again_utterance(english).name, "try-again");
}

TEST(VoiceBankTexts, BuiltPackHoldsEveryClip) {
  std::ifstream in(fs::path(WORDPAL_BINARY_DIR) / "voice.pack", std::ios::binary);
  const std::vector<uint8_t> pack{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  std::string error;
  const auto bank = host_common::VoiceBank::from_pack(pack, &error);
  ASSERT_TRUE(bank) << error;
  for (const Utterance& u : all_utterances(built_in_vocabulary())) {
    const auto length = bank->length_us(u.name);
    ASSERT_TRUE(length) << u.name;
    EXPECT_GT(*length, 150'000) << u.name;
    EXPECT_LT(*length, 5'000'000) << u.name;
    // Put back together from its prefix, it decodes to as long as its
    // headers say.
    const auto pcm = bank->decode(u.name);
    ASSERT_TRUE(pcm) << u.name;
    EXPECT_NEAR(static_cast<double>(pcm->samples.size()) * 1e6 / pcm->rate,
                static_cast<double>(*length), 1000.0)
        << u.name;
  }
}

// The build stores the clips' header pages once for each encoder setting; a
// bank made again with a different serial number in each clip (oggenc's own
// choice) would share nothing and quietly take twice the room. Each clip
// comes back whole.
TEST(VoiceBankTexts, BuiltPackStoresTheSharedHeadersOnceAndGivesBackEveryFile) {
  std::ifstream in(fs::path(WORDPAL_BINARY_DIR) / "voice.pack", std::ios::binary);
  const std::vector<uint8_t> pack{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  const std::string text(pack.begin(), pack.end());
  std::istringstream index(text.substr(0, text.find("\n\n")));
  std::string line;
  std::getline(index, line);
  EXPECT_EQ(line, "WORDPAL-VOICE 2");
  // Each PREFIX: the identification header's page and the page of the
  // comment and setup headers (a few KB of codebooks), shared by many clips.
  std::vector<std::pair<std::size_t, int>> prefixes;  // length, clips after it
  while (std::getline(index, line)) {
    if (line.starts_with("PREFIX ")) {
      prefixes.emplace_back(std::stoul(line.substr(line.rfind(' ') + 1)), 0);
    } else if (!prefixes.empty()) {
      ++prefixes.back().second;
    }
  }
  ASSERT_FALSE(prefixes.empty());
  for (const auto& [length, clips] : prefixes) {
    EXPECT_GT(length, 2000u);
    EXPECT_GE(clips, 5);
  }
  const auto bank = host_common::VoiceBank::from_pack(pack, nullptr);
  ASSERT_TRUE(bank);
  for (const ManifestRow& row : manifest()) {
    std::ifstream clip(kBank / (row.name + ".ogg"), std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(clip),
                                    std::istreambuf_iterator<char>()};
    EXPECT_EQ(bank->file(row.name), file) << row.name;
  }
}

}  // namespace
}  // namespace wordpal
