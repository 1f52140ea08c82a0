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

// A null bank runs the program with no voice. Drive C is always the fixture disk, so runs differ
// only in script, clock and bank.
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

// Loads the default bank (no directory given). The message after EXPECT_TRUE is evaluated only
// when the check fails, so front() is called only on a non-empty vector.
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
  // The second clock is 13 hours in microseconds (13 × 3600 × 1,000,000), a different start for
  // the shuffle.
  const std::vector<std::pair<std::string, int64_t>> sessions = {
      {"space enter space space esc enter enter space enter enter enter enter x esc "
       "enter space enter alt-r enter esc enter enter alt-r space enter esc space enter",
       kDefaultStartClockUs},
      {"space pause 900 space enter pause 400 alt-s enter space enter alt-s x esc space enter",
       13LL * 3600 * 1'000'000},
  };
  // Both runs of a script share its clock, so the shuffle chooses alike and any difference in
  // tones, trace, trace times or screen memory comes from the voice.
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

// Drops the first space-separated field of each speech line, keeping the clip name and what became
// of it. A line with no space is kept whole, because npos + 1 wraps to 0.
std::vector<std::string> names(const HeadlessResult& r) {
  std::vector<std::string> out;
  for (const std::string& line : r.speech) out.push_back(line.substr(line.find(' ') + 1));
  return out;
}

TEST(VoiceRun, MenuSaysTheEntryUnderTheArrowEachTimeItMoves) {
  // The four spaces with no pause between them each cut the clip before them after 0 ms. The 2000
  // ms pause lets menu-door finish before enter picks the door.
  const HeadlessResult r = run("space pause 3000 space space space space pause 2000 enter", true);
  const std::vector<std::string> want = {"menu-1 played",
                                         "menu-2 cut by newer after 0 ms",
                                         "menu-3 cut by newer after 0 ms",
                                         "menu-4 cut by newer after 0 ms",
                                         "menu-door played",
                                         "goodbye played"};
  EXPECT_EQ(names(r), want);
}

// The speech lines with each word's clips named by letters in the order the
// words first come ("word-dog", "sentence-cake", "answer-cake" become
// "word-A", "sentence-B", "answer-B"), so that a row says "the same prompt
// again" without naming what the shuffle chose.
std::vector<std::string> lettered(const HeadlessResult& r) {
  // seen lists words in the order they first appear, and a word's index there picks its letter.
  // Example: "word-dog played" has its dash at 4 and its space at 8, giving word "dog"; as the
  // first word seen it becomes "word-A played". Names of other kinds, and names with no dash such
  // as "goodbye", pass through unchanged.
  std::vector<std::string> out;
  std::vector<std::string> seen;
  for (const std::string& name : names(r)) {
    const std::size_t dash = name.find('-');
    const std::string kind = name.substr(0, dash);
    if (kind != "word" && kind != "sentence" && kind != "question" && kind != "answer") {
      out.push_back(name);
      continue;
    }
    const std::size_t space = name.find(' ');
    const std::string word = name.substr(dash + 1, space - dash - 1);
    auto it = std::find(seen.begin(), seen.end(), word);
    if (it == seen.end()) it = seen.insert(seen.end(), word);
    out.push_back(kind + "-" + static_cast<char>('A' + (it - seen.begin())) + name.substr(space));
  }
  return out;
}

// What is said at each moment and event (src/program/speech/speech_rules.h),
// as speech.txt shows it. The pauses let each utterance be heard out. At
// this clock the first option shown is wrong in activities 2 to 4.
TEST(VoiceRun, EachMomentAndEventSaysWhatTheTableSays) {
  // moment is printed when a row fails; said is the expected speech in lettered form.
  struct Row {
    const char* moment;
    const char* script;
    std::vector<std::string> said;
  };
  // Each activity row picks an entry and presses enter while that entry's clip is playing, so the
  // activity's first clip cuts it; the cut times the rows expect are 0, 50 or 300 ms. In the
  // give-up row, each enter is a wrong answer: the first three bring try-again and the prompt
  // again, the fourth says the answer, and again repeats it.
  const std::vector<Row> rows = {
      {"menu: again says the entry; the door says Stop playing, and Goodbye as it is chosen",
       "space pause 2000 again pause 2000 space space space space pause 2000 again pause 2000 "
       "enter",
       {"menu-1 played", "menu-1 played", "menu-2 cut by newer after 0 ms",
        "menu-3 cut by newer after 0 ms", "menu-4 cut by newer after 0 ms", "menu-door played",
        "menu-door played", "goodbye played"}},
      {"activity 1: a stray key's beep, then the word again; again says it too",
       "space enter pause 2000 x pause 2000 again pause 2000 esc pause 2000",
       {"menu-1 cut by newer after 50 ms", "word-A played", "word-A played", "word-A played",
        "menu-2 played"}},
      {"activity 2: a wrong answer's buzz, Try again, the word shown again",
       "space space enter pause 2000 enter pause 3000 again pause 2000 esc pause 2000",
       {"menu-1 cut by newer after 0 ms", "menu-2 cut by newer after 300 ms", "word-A played",
        "try-again played", "word-A played", "word-A played", "menu-3 played"}},
      {"activity 3: the word asked for after a stray key, a wrong answer and again",
       "space space space enter pause 2000 x pause 2000 enter pause 3000 again pause 2000 esc "
       "pause 2000",
       {"menu-1 cut by newer after 0 ms", "menu-2 cut by newer after 0 ms",
        "menu-3 cut by newer after 300 ms", "word-A played", "word-A played", "try-again played",
        "word-A played", "word-A played", "menu-4 played"}},
      {"activity 4: the sentence and question after a stray key, a wrong answer and again",
       "space space space space enter pause 7000 x pause 7000 enter pause 8000 again pause 7000 "
       "esc pause 2000",
       {"menu-1 cut by newer after 0 ms", "menu-2 cut by newer after 0 ms",
        "menu-3 cut by newer after 0 ms", "menu-4 cut by newer after 300 ms", "sentence-A played",
        "question-A played", "sentence-A played", "question-A played", "try-again played",
        "sentence-A played", "question-A played", "sentence-A played", "question-A played",
        "menu-4 played"}},
      {"activity 4: the give-up says the answer sentence, as a right answer does",
       "space space space space enter pause 7000 enter pause 8000 enter pause 8000 enter pause "
       "8000 enter pause 8000 again pause 5000 esc pause 2000",
       {"menu-1 cut by newer after 0 ms", "menu-2 cut by newer after 0 ms",
        "menu-3 cut by newer after 0 ms", "menu-4 cut by newer after 300 ms", "sentence-A played",
        "question-A played", "try-again played", "sentence-A played", "question-A played",
        "try-again played", "sentence-A played", "question-A played", "try-again played",
        "sentence-A played", "question-A played", "answer-A played", "answer-A played",
        "menu-4 played"}},
  };
  // Every row is a fresh run from the start at the default clock, so the rows do not affect one
  // another.
  for (const Row& row : rows) EXPECT_EQ(lettered(run(row.script, true)), row.said) << row.moment;
}

TEST(VoiceRun, SoundOffSilencesTheVoiceUntilItIsOnAgain) {
  // Activity 1: Alt-S cuts the word playing; the next word is silent; after
  // Alt-S again the next is heard.
  const HeadlessResult r =
      run("space enter pause 200 alt-s space pause 200 alt-s space pause 3000 esc", true);
  const std::vector<std::string> got = names(r);
  // Guards the indexing below. got[0] is the menu entry cut as the activity starts, so the word's
  // three outcomes are at indexes 1 to 3.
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
  // The zeroing starts two bytes past the first blank line and runs to the end of the copy. The
  // embedded pack is left untouched for built_in.
  std::fill(pack.begin() + static_cast<std::ptrdiff_t>(text.find("\n\n") + 2), pack.end(), 0);
  auto damaged = host_common::VoiceBank::from_pack(pack, nullptr);
  const auto built_in = host_common::VoiceBank::from_pack(built_in_pack, nullptr);
  ASSERT_TRUE(damaged && built_in);
  // Every clip is flagged damaged, yet from_pack still returns a bank.
  EXPECT_EQ(damaged->damaged(), damaged->names());

  const std::string script = "space pause 3000 space pause 2000 enter pause 3000 esc";
  const std::vector<std::string> silent =
      names(run_with(script, std::make_shared<host_common::VoiceBank>(*damaged)));
  ASSERT_FALSE(silent.empty());
  for (const std::string& line : silent) {
    EXPECT_NE(line.find(" silent (clip does not decode)"), std::string::npos) << line;
  }
  // The result has one entry per clip name, since every clip is damaged and each is covered by the
  // built-in voice.
  EXPECT_EQ(damaged->fall_back_to(*built_in).size(), damaged->names().size());
  const HeadlessResult fallen_back =
      run_with(script, std::make_shared<host_common::VoiceBank>(std::move(*damaged)));
  // Whole speech lines, times included, must match a run with the default bank.
  EXPECT_EQ(fallen_back.speech, run(script, true).speech);
}

}  // namespace
}  // namespace wordpal
