// pack-speak's pure pieces: which clips a pack says and what each says, which
// are made and which a pack's voice/ keeps, the synthesizer's voice for a
// language, and the shaping of a clip to the bank's loudness.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>

#include "clip_shaping.h"
#include "pack_fixtures.h"
#include "pic_fixtures.h"
#include "speak_plan.h"

namespace {

// Builds the small pack with four rows, giving only the cow row its own answer. "Yes," comes
// before the bracket, so the cow's answer text differs from its sentence. The other three rows
// keep the row helper's defaults.
wordpal::WordPack farm_pack() {
  wordpal::PackFiles files = pack_test::small_pack();
  files["pack.tsv"] =
      pack_test::bytes_of(pack_test::kHeader + pack_test::row("cow", "Yes, the [cow] is here.") +
                          pack_test::row("hen") + pack_test::row("pig") + pack_test::row("dog"));
  auto reading = wordpal::read_word_pack(files);
  EXPECT_TRUE(reading.pack);
  return *reading.pack;
}

// Keeps the clips' names in their order, so a clip list can be compared with a plain list of
// strings.
std::vector<std::string> names(const std::vector<pic::SpokenClip>& clips) {
  std::vector<std::string> out;
  for (const pic::SpokenClip& c : clips) out.push_back(c.name);
  return out;
}

TEST(PackSpeak, EveryClipOfThePackWithWhatItSays) {
  const wordpal::WordPack pack = farm_pack();
  const std::vector<pic::SpokenClip> clips = pic::pack_clips(pack);
  // There are 7 clips for the pack itself (four menu items, the door, goodbye and try-again) and 4
  // for each word (word, sentence, question and answer). With 4 words that makes 7 + 16 = 23.
  ASSERT_EQ(clips.size(), 7u + 4u * 4u);
  const std::vector<std::string> all = names(clips);
  // The first eleven names fix the order: the menu clips with the door last, then goodbye and
  // try-again, then the first word's clips as word, sentence, question, answer.
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 11),
            (std::vector<std::string>{"menu-1", "menu-2", "menu-3", "menu-4", "menu-door",
                                      "goodbye", "try-again", "word-cow", "sentence-cow",
                                      "question-cow", "answer-cow"}));
  // Menu clips say the pack's spoken menu texts, not the drawn ones. Index 4 of menu_said is the
  // door's.
  EXPECT_EQ(clips[0].text, pack.texts.menu_said[0]);
  EXPECT_EQ(clips[4].text, pack.texts.menu_said[4]);
  EXPECT_EQ(clips[5].text, pack.texts.goodbye_said);
  EXPECT_EQ(clips[6].text, pack.texts.try_again_said);
  // The answer is said whole, the word in its place and no brackets.
  EXPECT_EQ(clips[7].text, "cow");
  // The sentence clip takes the row's sentence, which the cow row left at the helper's default.
  EXPECT_EQ(clips[8].text, "The cow is here.");
  EXPECT_EQ(clips[10].text, "Yes, the cow is here.");
  // A lone word and a menu item are Alone clips. Below, the word's sentence, question and answer
  // are all Sentence clips.
  EXPECT_EQ(clips[7].kind, pic::ClipKind::Alone);
  EXPECT_EQ(clips[0].kind, pic::ClipKind::Alone);
  for (std::size_t i : {8u, 9u, 10u}) EXPECT_EQ(clips[i].kind, pic::ClipKind::Sentence);
}

TEST(PackSpeak, AClipAlreadyThereIsKeptUnlessReplaced) {
  const std::vector<pic::SpokenClip> clips = {
      {"word-cow", "cow", pic::ClipKind::Alone},
      {"word-hen", "hen", pic::ClipKind::Alone},
      {"sentence-cow", "The cow is here.", pic::ClipKind::Sentence}};
  // Each case gives file names as they stand in voice/, with their extensions, and the replace
  // flag. It also gives the clip names expected to be made, the names expected to be kept, and the
  // files expected to be removed.
  struct Case {
    const char* what;
    std::set<std::string> files;
    bool replace;
    std::vector<std::string> make, kept, remove;
  };
  // A clip counts as present only when a file is named exactly as the clip plus ".ogg" or ".wav".
  // So "word-cows.ogg", "word-cow.ogg.bak" and "Word-Hen.ogg" match nothing. With replace on,
  // every clip is made and only the WAV is listed to remove, not the Ogg of the same name.
  const Case cases[] = {
      {"an empty voice/", {}, false, {"word-cow", "word-hen", "sentence-cow"}, {}, {}},
      {"a parent's WAV and an Ogg kept",
       {"word-cow.wav", "sentence-cow.ogg"},
       false,
       {"word-hen"},
       {"word-cow", "sentence-cow"},
       {}},
      {"the name must match whole: another clip's file is no clip of this one",
       {"word-cows.ogg", "word-cow.ogg.bak", "Word-Hen.ogg"},
       false,
       {"word-cow", "word-hen", "sentence-cow"},
       {},
       {}},
      {"replaced: every clip made, a WAV of the same name goes",
       {"word-cow.wav", "sentence-cow.ogg"},
       true,
       {"word-cow", "word-hen", "sentence-cow"},
       {},
       {"word-cow.wav"}},
      {"all there",
       {"word-cow.ogg", "word-hen.ogg", "sentence-cow.wav"},
       false,
       {},
       {"word-cow", "word-hen", "sentence-cow"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // plan_speaking takes the pack's clips, the voice/ file names and the replace flag. It returns
    // the clips to make plus the kept clip names and the file names to remove, each in the order
    // the cases list them.
    const pic::SpeakPlan plan = pic::plan_speaking(clips, c.files, c.replace);
    EXPECT_EQ(names(plan.make), c.make);
    EXPECT_EQ(plan.kept, c.kept);
    EXPECT_EQ(plan.remove, c.remove);
  }
}

TEST(PackSpeak, TheSynthesizersVoiceForALanguageTag) {
  // The cases show that case is lowered ("FR-ca" gives "fr") and script subtags are dropped
  // ("sr-Latn-RS" gives "sr"). A region is kept for some tags ("fr-CH", "es-419", "pt-BR") and
  // dropped for others ("es-ES", "FR-ca"). An empty tag, a private-use "x-" tag, a digit in the
  // language, or a four-letter language gives no voice.
  const std::pair<const char*, std::optional<std::string>> cases[] = {{"es", "es"},
                                                                      {"fr", "fr"},
                                                                      {"FR-ca", "fr"},
                                                                      {"fr-CH", "fr-ch"},
                                                                      {"es-419", "es-419"},
                                                                      {"es-ES", "es"},
                                                                      {"pt-BR", "pt-br"},
                                                                      {"pt", "pt"},
                                                                      {"en", "en"},
                                                                      {"sr-Latn-RS", "sr"},
                                                                      {"zh-Hant-TW", "zh"},
                                                                      {"", std::nullopt},
                                                                      {"x-pig", std::nullopt},
                                                                      {"e1", std::nullopt},
                                                                      {"engl", std::nullopt}};
  for (const auto& [tag, voice] : cases) EXPECT_EQ(pic::synthesizer_voice(tag), voice) << tag;
}

// A tone of `seconds` between stretches of silence, at `amplitude`, with a
// click of 2 ms at `click` in its middle when that is not 0.
std::vector<double> tone(double amplitude, double click, double seconds, int rate) {
  // At 22050 Hz this is 11025 zero samples.
  std::vector<double> out(static_cast<std::size_t>(rate / 2), 0.0);  // half a second before
  // For example, 0.8 s at 22050 Hz gives 17640 samples.
  const int samples = static_cast<int>(seconds * rate);
  for (int i = 0; i < samples; ++i) {
    // rate / 1000 is integer division: at 22050 Hz it is 22. So samples within 21 of the middle
    // click, 43 samples or about 1.95 ms, which is the "2 ms" above.
    const bool clicking = click != 0.0 && std::abs(i - samples / 2) < rate / 1000;
    // A 220 Hz sine, so the loudness and the peak come from a steady tone.
    out.push_back((clicking ? click : amplitude) *
                  std::sin(2 * std::numbers::pi * 220.0 * i / rate));
  }
  // A full second of silence after the tone, longer than the 120 ms the shaping keeps.
  out.resize(out.size() + static_cast<std::size_t>(rate), 0.0);  // a second after
  return out;
}

TEST(PackSpeak, AClipIsShapedToTheBanksLoudnessWithItsSilenceCut) {
  const int rate = 22050;
  // Quiet, loud, and quiet with a click the limiter must take off once the
  // tone is brought up.
  const std::pair<double, double> cases[] = {{0.02, 0.0}, {0.99, 0.0}, {0.02, 0.5}};
  for (const auto& [amplitude, click] : cases) {
    SCOPED_TRACE(testing::Message() << amplitude << " with a click of " << click);
    // The 0.8 s tone is shaped to a target of -14.8 in the units loudness_of measures.
    const std::vector<double> clip =
        pic::shaped_clip(tone(amplitude, click, 0.8, rate), rate, -14.8);
    EXPECT_NEAR(pic::loudness_of(clip, rate), -14.8, 0.1);
    // max_element compares by absolute value, and the result is taken absolute again because the
    // loudest sample may be negative.
    const double peak = std::abs(*std::max_element(
        clip.begin(), clip.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
    // 1e-9 allows for floating-point rounding at the ceiling.
    EXPECT_LE(peak, pic::kPeakCeiling + 1e-9);
    // 12 ms before the sound and 120 ms after it are all that is left.
    EXPECT_NEAR(static_cast<double>(clip.size()) / rate, 0.8 + 0.012 + 0.120, 0.01);
    EXPECT_EQ(clip.front(), 0.0);  // faded in from nothing
  }
  // Input with no sound at all shapes to an empty clip, since there is nothing to measure or keep.
  EXPECT_TRUE(pic::shaped_clip(std::vector<double>(1000, 0.0), rate, -14.8).empty());
}

// Creates each file's parent folders first, since names such as "voice/word-cow.wav" hold a
// folder. Then it writes the bytes unchanged in binary mode.
void write_folder(const std::filesystem::path& dir, const wordpal::PackFiles& files) {
  for (const auto& [name, data] : files) {
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
  }
}

// The shell's `command -v` exits with 0 only when the program is found on the PATH. Its output is
// thrown away, so only the status counts.
bool installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// With the synthesizer: a small pack's clips made, a parent's recording kept
// byte for byte, nothing made twice, and --replace putting an Ogg in the
// recording's place.
TEST(PackSpeak, MakesTheMissingClipsAndKeepsAParentsRecording) {
  // This test runs the real synthesizer and encoder, so it is skipped rather than failed when
  // either is absent.
  if (!installed("espeak-ng") || !installed("oggenc"))
    GTEST_SKIP() << "espeak-ng or oggenc not installed (scripts/install-deps.sh voice)";
  pic_test::ScratchDir scratch;
  const std::filesystem::path dir = scratch / "farm";
  wordpal::PackFiles files = pack_test::small_pack();
  // A 0.3 s hum at 16000 Hz, written as a parent's WAV for word-cow, so the run must find that
  // clip already there.
  const std::vector<double> hum = tone(0.2, 0.0, 0.3, 16000);
  files["voice/word-cow.wav"] = pic::wav_file(pic::to_pcm16(hum), 16000);
  write_folder(dir, files);

  // The small pack has 23 clips. One is already in voice/, so 22 are made and 1 is kept. "en" is
  // the voice the pack's language gives.
  const auto made = pic_test::run({"pack-speak", dir.string()});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("22 clips made (espeak-ng voice en)"), std::string::npos) << made.out;
  EXPECT_NE(made.out.find("1 kept as they were"), std::string::npos) << made.out;
  // The kept recording is compared byte for byte, so pack-speak must not rewrite or re-encode it.
  EXPECT_EQ(pic_test::read_file(dir / "voice/word-cow.wav"), files["voice/word-cow.wav"]);
  const auto checked = pic_test::run({"pack-check", dir.string()});
  EXPECT_EQ(checked.status, 0) << checked.err;
  // After the run, pack-check sees all 23 clips and accepts them.
  EXPECT_NE(checked.out.find("4 words, 23 clips"), std::string::npos) << checked.out;

  // A second run finds every clip present and makes none.
  const auto again = pic_test::run({"pack-speak", dir.string()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("all 23 clips are there already"), std::string::npos) << again.out;

  // With --replace, all 23 clips are made again: the WAV is removed and an Ogg of the same name
  // takes its place.
  const auto replaced = pic_test::run({"pack-speak", "--replace", dir.string()});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_NE(replaced.out.find("23 clips made"), std::string::npos) << replaced.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "voice/word-cow.wav"));
  EXPECT_TRUE(std::filesystem::exists(dir / "voice/word-cow.ogg"));
  EXPECT_EQ(pic_test::run({"pack-check", dir.string()}).status, 0);
}

// Reading the pack fails on the missing picture, so the exit status is 1 and no voice/ folder is
// created at all.
TEST(PackSpeak, APackWithProblemsGetsNoClips) {
  pic_test::ScratchDir scratch;
  const std::filesystem::path dir = scratch / "farm";
  wordpal::PackFiles files = pack_test::small_pack();
  files.erase("pictures/hen.png");
  write_folder(dir, files);
  const auto run = pic_test::run({"pack-speak", dir.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("pictures/hen.png: it is missing"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "voice"));
}

}  // namespace
