// Whole sessions whose every output is checked in: the notes, the trace of
// what the program asked of the PC, the report and the final screen. Any
// change to how the program behaves shows up here as a diff.
//
// To accept a change on purpose: WORDPAL_UPDATE_GOLDEN=1 ctest -R Golden
// (or run tests_golden with it) rewrites tests/golden/<row>/, then review the
// diff in git. A failing run leaves its files as <file>.new beside the old.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kit/built_in_words.h"
#include "golden/golden_files.h"
#include "disk.h"
#include "program/session.h"
#include "pack_source.h"
#include "voice_source.h"
#include "vocabulary.h"

namespace wordpal::test {
namespace {

namespace fs = std::filesystem;

// Where the pictures are.
enum class Drives {
  AllOnC,  // the whole fixture disk on C:
  // C: has the logo and the menu pictures; A: the title image and the even
  // words; B: the odd words. Each load that misses moves the default drive.
  SplitOverCAB,
};

struct GoldenRow {
  const char* name;
  const char* script;
  int64_t clock_us = kDefaultStartClockUs;
  uint8_t model_byte = 0xFF;
  Drives drives = Drives::AllOnC;
  bool voice = false;  // the built-in voice on: speech.txt is checked in too
  // A word pack (its folder under the source tree) taught instead of the
  // built-in words, its pictures over the fixture disk, its voice its own.
  const char* pack = nullptr;
  std::optional<int64_t> scan_step_us = std::nullopt;  // one-switch scanning, a step this long
};

constexpr int64_t at(int h, int m, int s) { return ((h * 60LL + m) * 60 + s) * 1'000'000; }

// From the first menu (arrow on entry 1) the exit icon is four Spaces away.
const std::vector<GoldenRow> kRows = {
    {"activity1-show", "space enter space space space esc space space space enter"},
    {"activity2-right-and-wrong",
     "space space enter enter space enter space enter x esc space space enter", at(8, 15, 30)},
    {"activity3-word-to-picture",
     "space space space enter space enter enter space enter x esc space enter", at(13, 2, 7)},
    {"activity4-sentence",
     "space space space space enter space enter space space enter x esc space enter",
     at(16, 45, 0)},
    {"give-up", "space space enter enter enter enter enter x esc space space enter"},
    {"repeat-alt-r-ctrl-s",
     "space space enter space enter alt-r space enter ctrl-s space enter esc space space enter"},
    {"sound-off-alt-s",
     "space space enter alt-s enter space enter x alt-s enter esc space space enter"},
    {"exit-entry", "space space space space space enter"},
    {"pcjr-refusal", "", kDefaultStartClockUs, 0xFD},
    {"model-fe-title-wait", "pause 30000 space space space space enter", at(23, 59, 50), 0xFE},
    {"drive-search", "space enter space space space esc space space space enter", at(9, 0, 0), 0xFF,
     Drives::SplitOverCAB},
    // Every moment that speaks: the menu, two words of activity 1, activity
    // 2's give-up and a wrong then a right answer, activity 3's right answer
    // and Alt-R, activity 4's sentence, question, answer and Alt-R, the door.
    // The pauses let each utterance be heard out.
    {"voice-all-activities",
     "space pause 2500 enter pause 1500 space pause 1500 esc pause 2500 "
     "enter pause 1500 space pause 1500 enter pause 1000 enter pause 1000 enter pause 1000 "
     "enter pause 2000 x pause 1500 enter pause 1000 space enter pause 4000 esc pause 2500 "
     "enter pause 1500 space space enter pause 4000 alt-r pause 1500 space space space enter "
     "pause 4000 esc pause 2500 enter pause 6000 space space enter pause 4000 alt-r pause 6000 "
     "esc pause 2500 space pause 1500 enter",
     kDefaultStartClockUs, 0xFF, Drives::AllOnC, true},
    // The prompt said again: in activity 3 after a stray key's beep, after
    // a wrong answer's buzz and "Try again", and at the script's `again`;
    // in activity 4 the sentence and question the same ways, then the
    // answer sentence after a right answer and at `again`; the door's
    // "Goodbye" heard out.
    {"voice-hear-again",
     "space space space enter pause 2000 x pause 2000 enter pause 3000 again pause 2000 "
     "space space enter pause 4000 space enter pause 6000 again pause 2000 esc pause 2500 "
     "enter pause 7000 x pause 7000 enter pause 8000 again pause 7000 space space enter "
     "pause 5000 space enter pause 8000 again pause 5000 esc pause 2500 space pause 1500 enter",
     kDefaultStartClockUs, 0xFF, Drives::AllOnC, true},
    // Five words: activity 1 shows four, wraps at 5 and shuffles again; the
    // quiz's position 4 + 4 wraps to (8 mod 5) + 1; activity 4's sentence
    // screen holds the pack's texts and a still picture shown as three frames.
    {"pack-five-words",
     "space enter space space space space space space esc enter enter space enter space enter "
     "space enter x esc space enter space enter",
     at(11, 20, 5), 0xFF, Drives::AllOnC, false, "tests/packs/fixtures/sky"},
    // The Spanish pack: its menu, then activity 4's sentence, question and
    // answer in accented letters and ¿?, its own voice saying them.
    {"pack-spanish",
     "pause 3000 space pause 1500 space pause 1500 space pause 1500 space pause 1500 enter "
     "pause 8000 space enter pause 6000 space space enter pause 6000",
     kDefaultStartClockUs, 0xFF, Drives::AllOnC, true, "data/packs/es"},
    // One switch, scanning every 2 s, a child who cannot read: the scan
    // leaves the title and walks the menu to activity 3, the switch chooses
    // it; past the fourth picture the scan rests a step on "hear it again"
    // (no key) and the switch there says the word again; the scan goes round
    // to the first picture, which the switch chooses (wrong: "Try again").
    // In activity 4 the switch at the rest says the sentence and question
    // again, and again at once.
    {"scan-hear-again",
     "pause 9000 switch pause 9000 switch pause 3000 switch pause 1500 esc pause 1500 "
     "switch pause 9000 switch pause 1000 switch pause 4000 esc pause 1500 space pause 1500 enter",
     kDefaultStartClockUs, 0xFF, Drives::AllOnC, true, nullptr, 2'000'000},
};

// Three folders holding the fixture pictures split as SplitOverCAB says,
// removed when it goes.
struct SplitDisk {
  fs::path root;
  SplitDisk() {
    root = fs::temp_directory_path() / ("wordpal-golden-" + std::to_string(::getpid()));
    const fs::path all = fixture_disk();
    for (const char* drive : {"c", "a", "b"}) fs::create_directories(root / drive);
    for (const char* name : {"logo.dat", "arrow.pic", "salida.pic", "title.pic"}) {
      fs::copy_file(all / name, root / "c" / name);
    }
    fs::copy_file(all / "wordpal", root / "a" / "wordpal");
    for (int w = 0; w < built_in_count(); ++w) {
      const std::string file = std::string(word_name(w)).substr(0, 8);
      fs::copy_file(all / file, root / (w % 2 == 0 ? "a" : "b") / file);
    }
  }
  ~SplitDisk() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

HeadlessResult run_row(const GoldenRow& row, const SplitDisk* split) {
  HeadlessOptions options;
  options.script = row.script;
  options.clock_us = row.clock_us;
  options.model_byte = row.model_byte;
  if (row.drives == Drives::AllOnC) {
    options.drive_c = pc::directory_disk(fixture_disk());
  } else {
    options.drive_c = pc::directory_disk(split->root / "c");
    options.drive_a = pc::directory_disk(split->root / "a");
    options.drive_b = pc::directory_disk(split->root / "b");
  }
  if (row.voice) {
    std::vector<std::string> warnings;  // none: the bank built into the program
    options.voice = load_voice_bank(std::nullopt, warnings);
  }
  if (row.pack != nullptr) {
    const PackLoad load = load_pack(fs::path(WORDPAL_SOURCE_DIR) / row.pack);
    for (const std::string& problem : load.problems) ADD_FAILURE() << problem;
    if (load.content) {
      options.vocabulary = load.content->vocabulary;
      options.drive_c = pack_drive(load.content->pictures, options.drive_c);
      if (row.voice) options.voice = pack_voice(load.content->pack);
    }
  }
  options.scan_step_us = row.scan_step_us;
  return run_headless(options);
}

bool updating() {
  const char* v = std::getenv("WORDPAL_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

const char* const kFiles[] = {"tones.txt", "trace.txt", "report.json", "final.png", "final.bin"};
const char* const kVoiceFiles[] = {"tones.txt", "trace.txt", "report.json",
                                   "final.png", "final.bin", "speech.txt"};

void PrintTo(const GoldenRow& row, std::ostream* out) { *out << row.name; }

class GoldenRuns : public testing::TestWithParam<GoldenRow> {};

TEST_P(GoldenRuns, MatchCheckedInFiles) {
  const GoldenRow& row = GetParam();
  std::optional<SplitDisk> split;
  if (row.drives == Drives::SplitOverCAB) split.emplace();
  const HeadlessResult result = run_row(row, split ? &*split : nullptr);
  ASSERT_EQ(result.unused_step_line, 0) << "the program ended before the script did";

  const fs::path golden = fs::path(WORDPAL_GOLDEN_DIR) / row.name;
  const fs::path fresh = fs::temp_directory_path() /
                         ("wordpal-golden-run-" + std::to_string(::getpid()) + "-" + row.name);
  fs::remove_all(fresh);
  write_headless_output(result, fresh);

  const std::span<const char* const> files =
      row.voice ? std::span<const char* const>(kVoiceFiles) : std::span<const char* const>(kFiles);
  for (const char* file : files) {
    if (updating()) {
      fs::create_directories(golden);
      fs::copy_file(fresh / file, golden / file, fs::copy_options::overwrite_existing);
      fs::remove(golden / (std::string(file) + ".new"));
      continue;
    }
    // The new file goes beside the old first, so that the diff names it.
    const fs::path beside = golden / (std::string(file) + ".new");
    fs::create_directories(golden);
    fs::copy_file(fresh / file, beside, fs::copy_options::overwrite_existing);
    const auto difference = golden_difference(golden / file, beside);
    if (!difference) {
      fs::remove(beside);
    } else {
      ADD_FAILURE() << row.name << "/" << file
                    << " differs from the checked-in file; the new one is " << beside.string()
                    << " (WORDPAL_UPDATE_GOLDEN=1 accepts every new file)\n"
                    << *difference;
    }
  }
  fs::remove_all(fresh);
}

INSTANTIATE_TEST_SUITE_P(Sessions, GoldenRuns, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<GoldenRow>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace wordpal::test
