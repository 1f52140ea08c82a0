// The voice changes nothing the program does: the same keys give the same
// notes, trace and screens with it as without. And what it says comes at the
// moments the program reaches them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "disk.h"
#include "embedded_voice.h"
#include "headless_run.h"
#include "program/session.h"
#include "voice_source.h"

namespace wordpal {
namespace {

HeadlessResult run_with(const std::string& script,
                        std::shared_ptr<const host_common::VoiceBank> bank,
                        int64_t clock_us = kDefaultStartClockUs) {
  HeadlessOptions options;
  options.script = script;
  options.clock_us = clock_us;
  options.drive_c = pc::directory_disk(test::fixture_disk());
  options.voice = std::move(bank);
  return run_headless(options);
}

HeadlessResult run(const std::string& script, bool voice, int64_t clock_us = kDefaultStartClockUs) {
  std::shared_ptr<const host_common::VoiceBank> bank;
  if (voice) {
    std::vector<std::string> warnings;
    bank = load_voice_bank(std::nullopt, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
  }
  return run_with(script, std::move(bank), clock_us);
}

// Sessions through every moment that speaks, at clocks that shuffle
// differently; Alt-S in the middle of one.
TEST(VoiceRun, SameNotesTraceAndScreensAsWithout) {
  const std::vector<std::pair<std::string, int64_t>> sessions = {
      {"space enter space space esc enter enter space enter enter enter enter x esc "
       "enter space enter alt-r enter esc enter enter alt-r space enter esc space enter",
       kDefaultStartClockUs},
      {"space pause 900 space enter pause 400 alt-s enter space enter alt-s x esc space enter",
       13LL * 3600 * 1'000'000},
  };
  for (const auto& [script, clock] : sessions) {
    const HeadlessResult quiet = run(script, false, clock);
    const HeadlessResult speaking = run(script, true, clock);
    EXPECT_EQ(quiet.tones, speaking.tones) << script;
    EXPECT_EQ(quiet.trace, speaking.trace) << script;
    EXPECT_EQ(quiet.trace_us, speaking.trace_us) << script;
    EXPECT_EQ(quiet.final_screen.memory, speaking.final_screen.memory) << script;
    EXPECT_TRUE(quiet.speech.empty());
    EXPECT_FALSE(speaking.speech.empty());
  }
}

std::vector<std::string> names(const HeadlessResult& r) {
  std::vector<std::string> out;
  for (const std::string& line : r.speech) out.push_back(line.substr(line.find(' ') + 1));
  return out;
}

TEST(VoiceRun, MenuSaysTheEntryUnderTheArrowEachTimeItMoves) {
  const HeadlessResult r = run("space pause 3000 space space space space pause 2000 enter", true);
  const std::vector<std::string> want = {"menu-1 played", "menu-2 cut by newer after 0 ms",
                                         "menu-3 cut by newer after 0 ms",
                                         "menu-4 cut by newer after 0 ms", "menu-door played"};
  EXPECT_EQ(names(r), want);
}

TEST(VoiceRun, SoundOffSilencesTheVoiceUntilItIsOnAgain) {
  // Activity 1: Alt-S cuts the word playing; the next word is silent; after
  // Alt-S again the next is heard.
  const HeadlessResult r =
      run("space enter pause 200 alt-s space pause 200 alt-s space pause 3000 esc", true);
  const std::vector<std::string> got = names(r);
  ASSERT_GE(got.size(), 4u);
  EXPECT_NE(got[1].find("cut by sound off"), std::string::npos) << got[1];
  EXPECT_NE(got[2].find("silent (sound off)"), std::string::npos) << got[2];
  EXPECT_NE(got[3].find(" played"), std::string::npos) << got[3];
}

TEST(VoiceRun, ABankWithZeroedSoundSaysSoAndTheBuiltInVoiceStandsIn) {
  // The built-in pack with its data block (every clip's pages) zeroed: its
  // index is sound.
  const std::span<const uint8_t> built_in_pack = embedded_voice_pack();
  std::vector<uint8_t> pack(built_in_pack.begin(), built_in_pack.end());
  const std::string_view text(reinterpret_cast<const char*>(pack.data()), pack.size());
  std::fill(pack.begin() + static_cast<std::ptrdiff_t>(text.find("\n\n") + 2), pack.end(), 0);
  auto damaged = host_common::VoiceBank::from_pack(pack, nullptr);
  const auto built_in = host_common::VoiceBank::from_pack(built_in_pack, nullptr);
  ASSERT_TRUE(damaged && built_in);
  EXPECT_EQ(damaged->damaged(), damaged->names());

  const std::string script = "space pause 3000 space pause 2000 enter pause 3000 esc";
  const std::vector<std::string> silent =
      names(run_with(script, std::make_shared<host_common::VoiceBank>(*damaged)));
  ASSERT_FALSE(silent.empty());
  for (const std::string& line : silent) {
    EXPECT_NE(line.find(" silent (clip does not decode)"), std::string::npos) << line;
  }
  EXPECT_EQ(damaged->fall_back_to(*built_in).size(), damaged->names().size());
  const HeadlessResult fallen_back =
      run_with(script, std::make_shared<host_common::VoiceBank>(std::move(*damaged)));
  EXPECT_EQ(fallen_back.speech, run(script, true).speech);
}

}  // namespace
}  // namespace wordpal
