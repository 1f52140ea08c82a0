// The voice changes nothing the program does: the same keys give the same
// notes, trace and screens with it as without. And what it says comes at the
// moments the program reaches them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "disk.h"
#include "headless_run.h"
#include "program/session.h"
#include "voice_source.h"

namespace wordpal {
namespace {

HeadlessResult run(const std::string& script, bool voice, int64_t clock_us = kDefaultStartClockUs) {
  HeadlessOptions options;
  options.script = script;
  options.clock_us = clock_us;
  options.drive_c = pc::directory_disk(test::fixture_disk());
  if (voice) {
    std::vector<std::string> warnings;
    options.voice = load_voice_bank(std::nullopt, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
  }
  return run_headless(options);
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

}  // namespace
}  // namespace wordpal
