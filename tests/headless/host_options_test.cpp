// The wordpal binary's command line, parsed in process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "kit/built_in_words.h"
#include "data_folder.h"
#include "host_options.h"

namespace wordpal {
namespace {

namespace fs = std::filesystem;

// Takes the arguments alone, with no program name in front, so `{}` means a bare command line and
// the first word given is already parsed as an option.
HostOptions parse(std::vector<std::string_view> args) { return parse_host_options(args); }

// Returns the OptionError's message, or "(accepted)" when parsing succeeds. No expected phrase
// below contains that text, so an accepted case fails its `find` check. Any other exception leaves
// this function and fails the test.
std::string error_of(std::vector<std::string_view> args) {
  try {
    parse(args);
  } catch (const OptionError& e) {
    return e.what();
  }
  return "(accepted)";
}

// Hours, minutes and seconds, with an optional two-digit hundredths part, become microseconds
// since midnight. 10:00:00.00 gives 10 × 3600 × 1,000,000 = 36,000,000,000, and 23:59:59.99 gives
// 86,399 s plus 990,000 µs.
TEST(HostOptions, ClockValues) {
  EXPECT_EQ(parse_clock("10:00:00.00"), 36'000'000'000);
  EXPECT_EQ(parse_clock("00:00:00.00"), 0);
  EXPECT_EQ(parse_clock("23:59:59.99"), 86'399'990'000);
  // A one-digit hour is accepted, and the fraction may be left out entirely.
  EXPECT_EQ(parse_clock("9:05:07"), ((9 * 60 + 5) * 60 + 7) * 1'000'000LL);
  // ".07" is seven hundredths, so 70,000 µs are added, not 7.
  EXPECT_EQ(parse_clock("12:34:56.07"), ((12 * 60 + 34) * 60 + 56) * 1'000'000LL + 70'000);
  // Refused: an hour of 24, a minute or second of 60, a fraction of one or three digits, too few
  // or too many fields, signs, a three-digit hour and a leading blank. Each gives an empty result.
  for (const char* bad : {"24:00:00.00", "10:60:00.00", "10:00:60.00", "10:00:00.5", "10:00:00.100",
                          "10:00", "10-00-00", "", "aa:bb:cc", "10:00:00.", "-1:00:00", "+1:00:00",
                          "100:00:00", "10:00:00:00", "10:00:00.-1",
                          // a minus sign before a zero reads as zero: still no field of digits
                          "-0:00:00", "00:-0:00", "00:00:-0", "10:00:00.-0", " 1:00:00"}) {
    EXPECT_FALSE(parse_clock(bad)) << bad;
  }
}

// A byte is taken as decimal or as hex behind a 0x or 0X prefix, from 0 to 255. Hex without the
// prefix, signs, blanks and a bare prefix are refused.
TEST(HostOptions, ModelBytes) {
  EXPECT_EQ(parse_model_byte("0xFD"), 0xFD);
  EXPECT_EQ(parse_model_byte("0xfc"), 0xFC);
  EXPECT_EQ(parse_model_byte("0XFF"), 0xFF);
  EXPECT_EQ(parse_model_byte("253"), 0xFD);
  EXPECT_EQ(parse_model_byte("0"), 0);
  EXPECT_EQ(parse_model_byte("255"), 0xFF);
  EXPECT_EQ(parse_model_byte("0x00"), 0);
  for (const char* bad : {"256", "-1", "0x100", "0x", "FD", "0xG1", "", "+5", "0x-1", "25 3", "-0",
                          "0x-0", "0x+0", "+0", "0x 1"}) {
    EXPECT_FALSE(parse_model_byte(bad)) << bad;
  }
}

// The `--out=out dir` form keeps the blank inside the value. The other options take their value as
// the next word, and "-" is stored for --script exactly as given.
TEST(HostOptions, AHeadlessRun) {
  const HostOptions o = parse({"--headless", "--script", "-", "--out=out dir", "--clock",
                               "08:15:00.25", "--machine", "0xfe"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.out, fs::path("out dir"));
  // 08:15:00.25 is (28,800 + 900) s = 29,700,000,000 µs, plus 25 hundredths = 250,000 µs.
  EXPECT_EQ(o.clock_us, (8 * 3600 + 15 * 60) * 1'000'000LL + 250'000);
  EXPECT_EQ(o.model_byte, 0xFE);
  // `data` is optional and stays unset when --data is not given.
  EXPECT_FALSE(o.data);
}

TEST(HostOptions, DefaultsAreTheDesktopOnAnIbmPcAtTen) {
  // With no arguments, every field takes its default.
  const HostOptions o = parse({});
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.model_byte, 0xFF);
  EXPECT_EQ(o.clock_us, kDefaultStartClockUs);
}

TEST(HostOptions, DriveDirectoriesMustExist) {
  // A folder under the build tree. create_directories does not fail when it already exists, so a
  // rerun reuses it.
  const fs::path dir = fs::path(WORDPAL_BINARY_DIR) / "tests-headless-tmp" / "drive";
  fs::create_directories(dir);
  // The same existing directory is accepted for both --data and --drive-a, and each stores the
  // path as given.
  const HostOptions o = parse({"--data", dir.c_str(), "--drive-a", dir.c_str()});
  EXPECT_EQ(o.data, dir);
  EXPECT_EQ(o.drive_a, dir);
  EXPECT_FALSE(o.drive_b);
  // A plain file where a directory is wanted is refused, and the message names the option that
  // gave it.
  std::ofstream(dir / "plain-file") << "x";
  EXPECT_NE(error_of({"--drive-b", (dir / "plain-file").c_str()}).find("--drive-b"),
            std::string::npos);
  // A path that does not exist gets the same "is not a directory" wording as a plain file.
  EXPECT_NE(error_of({"--data", (dir / "absent").c_str()}).find("is not a directory"),
            std::string::npos);
}

TEST(HostOptions, TheVoiceOnTheDesktopAndHeadless) {
  // `voice` has three states: unset with neither flag, true with --voice, and false with
  // --no-voice.
  EXPECT_EQ(parse({}).voice, std::nullopt) << "the window remembers; a script is silent";
  const HostOptions desktop = parse({"--voice", "--voice-dir", "/"});
  EXPECT_EQ(desktop.voice, true);
  EXPECT_EQ(desktop.voice_dir, fs::path("/"));
  EXPECT_EQ(parse({"--no-voice"}).voice, false);
  // Recordings for a voice the window may switch on with Alt-V.
  EXPECT_EQ(parse({"--voice-dir", "/"}).voice_dir, fs::path("/"));
  // In a headless run --voice alone is accepted without a voice_dir. The error table below shows
  // that --voice-dir there needs --voice.
  const HostOptions headless = parse({"--headless", "--out", "o", "--voice"});
  EXPECT_EQ(headless.voice, true);
  EXPECT_FALSE(headless.voice_dir);
}

TEST(HostOptions, ScanningIsTheWindowsNotTheHeadlessRuns) {
  // --scan takes whole seconds from 1 to 20, either as the next word or after '='. --two-switches
  // is a flag that takes no value.
  EXPECT_FALSE(parse({}).scan_seconds);
  EXPECT_EQ(parse({"--scan", "1"}).scan_seconds, 1);
  EXPECT_EQ(parse({"--scan=20"}).scan_seconds, 20);
  EXPECT_FALSE(parse({}).two_switches);
  EXPECT_TRUE(parse({"--two-switches"}).two_switches);
  // Each case holds only the part of the message that matters, and it is looked up with `find`
  // inside the whole text.
  const struct {
    std::vector<std::string_view> args;
    const char* says;
  } cases[] = {
      {{"--scan", "0"}, "--scan: '0' is not a number of seconds from 1 to 20"},
      {{"--scan", "21"}, "--scan: '21' is not a number of seconds from 1 to 20"},
      {{"--scan", "+3"}, "--scan: '+3'"},
      {{"--scan"}, "--scan needs a value"},
      {{"--headless", "--out", "o", "--scan", "3"}, "--scan works only with the window"},
      {{"--headless", "--out", "o", "--two-switches"}, "--two-switches works only with the window"},
      {{"--scan", "3", "--two-switches"}, "--scan and --two-switches are two ways"},
      {{"--two-switches=yes"}, "--two-switches takes no value"},
  };
  for (const auto& c : cases) {
    const std::string what = error_of(c.args);
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
  }
}

// Unknown long options are named as such. Short options and stray words are quoted, and an option
// that needs another names that other option.
TEST(HostOptions, ErrorsNameTheOption) {
  const struct {
    std::vector<std::string_view> args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "'-x'"},
      {{"stray"}, "'stray'"},
      {{"--headless"}, "--headless needs --out"},
      {{"--script", "s.txt"}, "--script works only with --headless"},
      {{"--clock", "10:00:00.00"}, "--clock works only with --headless"},
      {{"--headless", "--out"}, "--out needs a value"},
      {{"--headless", "--out", "o", "--clock", "7"}, "--clock: '7'"},
      {{"--machine", "0x1FF"}, "--machine: '0x1FF'"},
      {{"--machine", "1", "--machine", "2"}, "--machine is given twice"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--headless", "--out", "o", "--script="}, "--script needs a file name"},
      {{"--has-window"}, "unknown option --has-window"},
      {{"--voice=yes"}, "--voice takes no value"},
      {{"--headless", "--out", "o", "--voice-dir", "/"},
       "--voice-dir works only with --voice in a --headless run"},
      {{"--no-voice", "--voice-dir", "/"}, "--voice-dir does nothing with --no-voice"},
      {{"--voice", "--no-voice"}, "--voice and --no-voice: give one of them, once"},
      {{"--no-voice", "--no-voice"}, "--no-voice is given twice"},
      {{"--no-voice=1"}, "--no-voice takes no value"},
      {{"--voice", "--voice-dir", "/no/such/folder"},
       "--voice-dir: '/no/such/folder' is not a directory"},
  };
  for (const auto& c : cases) {
    const std::string what = error_of(c.args);
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
  }
}

TEST(HostOptions, HelpAndVersionWinOverEverythingElseButABadOption) {
  // --help and --version set their flags even beside options that would fail alone, such as
  // --headless without --out.
  EXPECT_TRUE(parse({"--help", "--headless"}).help);
  EXPECT_TRUE(parse({"-h"}).help);
  EXPECT_TRUE(parse({"--version", "--headless"}).version);
  EXPECT_FALSE(parse({"--help"}).version);
  // An unknown option still throws, even beside --version, and its message is compared whole,
  // including the "(see --help)" ending.
  EXPECT_EQ(error_of({"--version", "--bogus"}), "unknown option --bogus (see --help)");
  // The usage text mentions both the run options and --version.
  EXPECT_NE(usage_text().find("--headless"), std::string::npos);
  EXPECT_NE(usage_text().find("--version"), std::string::npos);
}

// The folder beside the executable, bin/data, comes first, then share/wordpal/data under the
// executable folder's parent. A folder counts only once it holds a picture file, and the result is
// given lexically normalised.
TEST(DataDirectory, TheFolderBesideTheExecutableThenTheInstalledOne) {
  const fs::path root = fs::path(WORDPAL_BINARY_DIR) / "tests-headless-tmp" / "install";
  // Cleared first, so that files left by an earlier run cannot make a folder count.
  fs::remove_all(root);
  const fs::path bin = root / "bin";
  const fs::path share = root / "share" / "wordpal" / "data";
  fs::create_directories(bin / "data");
  fs::create_directories(share);
  // A data folder without pictures (CMake's own folder in a build tree) and
  // an installed folder without pictures: neither counts.
  EXPECT_FALSE(installed_data_dir(bin));
  // One upper-case ARROW.PIC is enough for the installed folder to count.
  std::ofstream(share / "ARROW.PIC") << "x";
  EXPECT_EQ(installed_data_dir(bin), share.lexically_normal());
  // A lower-case name counts as well, and the folder beside the executable wins once it holds a
  // picture.
  std::ofstream(bin / "data" / "arrow.pic") << "x";
  EXPECT_EQ(installed_data_dir(bin), (bin / "data").lexically_normal());
}

// The picture disk's files a folder is made of: all 55 but `leave_out`.
void fill_picture_folder(const fs::path& dir, const std::vector<std::string>& leave_out = {}) {
  // Five fixed names, plus each built-in word's picture name cut to at most eight characters.
  std::vector<std::string> names = {"LOGO.DAT", "ARROW.PIC", "SALIDA.PIC", "TITLE.PIC", "WORDPAL"};
  for (const VocabularyWord& word : built_in_words().words)
    names.push_back(word.picture.substr(0, 8));
  // The folder is made even when every name is left out.
  fs::create_directories(dir);
  for (const std::string& name : names) {
    // Each file holds a single byte: only presence is looked at.
    if (std::find(leave_out.begin(), leave_out.end(), name) == leave_out.end())
      std::ofstream(dir / name) << "x";
  }
}

// What an installed program (in bin/) or a lone copy finds, and the one line
// it says about a folder that is gone, spoilt or incomplete.
TEST(DataDirectory, AFolderThatIsGoneOrIncompleteIsNamed) {
  // Normalised so that the expected messages, built from `share.string()`, match the paths the
  // search reports.
  const fs::path root =
      (fs::path(WORDPAL_BINARY_DIR) / "tests-headless-tmp" / "folders").lexically_normal();
  const fs::path bin = root / "bin", elsewhere = root / "elsewhere";
  const fs::path share = root / "share" / "wordpal" / "data";
  // The ending of a problem depends on whether the program has pictures built in.
  const std::string built_in = "; using the pictures built into the program";
  const std::string none = "; running without pictures";
  // `make` lays out the files before the search, `dir` is the folder the search must return, and
  // `problem` is its message, empty when there is nothing to say.
  struct Case {
    const char* what;
    std::function<void()> make;
    fs::path exe_dir;
    bool has_built_in;
    std::optional<fs::path> dir;
    std::string problem;
  };
  const Case cases[] = {
      {"installed, whole", [&] { fill_picture_folder(share); }, bin, false, share, ""},
      {"installed, folder gone", [] {}, bin, true, std::nullopt,
       "picture folder " + share.string() + ": No such file or directory" + built_in},
      {"installed without built-in pictures, folder gone", [] {}, bin, false, std::nullopt,
       "picture folder " + share.string() + ": No such file or directory" + none},
      // Any file of the disk marks the folder, not the arrow alone.
      {"installed, the arrow gone", [&] { fill_picture_folder(share, {"ARROW.PIC"}); }, bin, true,
       share, "picture folder " + share.string() + ": ARROW.PIC is missing"},
      {"installed, all but the cat gone",
       [&] {
         // With only this one file there, the folder is still used. The message counts the missing
         // files and lists the first five, then "...".
         fs::create_directories(share);
         std::ofstream(share / "cat") << "x";
       },
       bin, false, share,
       "picture folder " + share.string() +
           ": 54 of its 55 files are missing: LOGO.DAT, ARROW.PIC, SALIDA.PIC, TITLE.PIC, WORDPAL, ..."},
      {"installed, an empty folder", [&] { fs::create_directories(share); }, bin, true,
       std::nullopt,
       "picture folder " + share.string() + ": none of the picture files is there" + built_in},
      {"installed, a file in the folder's place",
       [&] {
         // A plain file takes the folder's path, so the search finds something there that is not a
         // folder.
         fs::create_directories(share.parent_path());
         std::ofstream(share) << "x";
       },
       bin, false, std::nullopt, "picture folder " + share.string() + ": not a folder" + none},
      // A lone copy with its pictures built in needs no folder.
      {"lone copy", [] {}, elsewhere, true, std::nullopt, ""},
      {"lone copy without built-in pictures", [] {}, elsewhere, false, std::nullopt,
       "picture folder " + (elsewhere / "data").string() + ": No such file or directory" + none},
      {"build tree before its pictures are built",
       [&] { fs::create_directories(elsewhere / "data"); }, elsewhere, true, std::nullopt, ""},
  };
  // Each case starts from an empty root with bin and elsewhere made again, so no case sees
  // another's files.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(bin);
    fs::create_directories(elsewhere);
    c.make();
    // The second argument says whether pictures are built in. It picks the message's ending and
    // whether no folder at all is a problem.
    const PictureFolderSearch found = find_picture_folder(c.exe_dir, c.has_built_in);
    EXPECT_EQ(found.dir, c.dir);
    EXPECT_EQ(found.problem, c.problem);
  }
}

// A folder that cannot be read is named with the reason: one that cannot be
// listed, one that can be listed but not entered (its files could not be
// opened), and one inside a folder that cannot be entered (it cannot even be
// looked at, which is not its being absent). The check runs as a user who is
// not root, since root reads every folder.
TEST(DataDirectory, AnUnreadableFolderIsNamed) {
  const fs::path root =
      (fs::path(WORDPAL_BINARY_DIR) / "tests-headless-tmp" / "unreadable").lexically_normal();
  const fs::path share = root / "share" / "wordpal" / "data";
  struct Case {
    const char* what;
    fs::path changed;
    mode_t mode;
  };
  // The modes 0, 0444 and 0111 are applied to the folder itself. The last case applies 0644 to its
  // parent, which then cannot be entered.
  const Case cases[] = {
      {"no bits at all", share, 0},
      {"listed but not entered", share, 0444},
      {"entered but not listed", share, 0111},
      {"inside a folder that cannot be entered", share.parent_path(), 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fill_picture_folder(share);
    fs::create_directories(root / "bin");
    // ASSERT stops the test here if the mode cannot be set, since every check after it would mean
    // nothing.
    ASSERT_EQ(::chmod(c.changed.c_str(), c.mode), 0);
    // On a mismatch the actual problem is printed to stderr, so the text shows even when the check
    // runs in a child process.
    const auto check = [&] {
      const PictureFolderSearch found = find_picture_folder(root / "bin", false);
      const std::string want =
          "picture folder " + share.string() + ": Permission denied; running without pictures";
      if (found.dir || found.problem != want) std::fprintf(stderr, "%s\n", found.problem.c_str());
      return !found.dir && found.problem == want;
    };
    // Root reads every folder, so under root the check runs in a child that first drops to group
    // and user 65534. The child exits with 2 if it cannot drop, with 1 on a mismatch, and with 0
    // on a match.
    if (::geteuid() != 0) {
      EXPECT_TRUE(check());
    } else {
      EXPECT_EXIT(
          {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
            std::_Exit(check() ? 0 : 1);
          },
          testing::ExitedWithCode(0), "");
    }
    ::chmod(c.changed.c_str(), 0755);
  }
  // Run after the mode has been restored to 0755 at the end of each case, so every folder can be
  // removed.
  fs::remove_all(root);
}

TEST(DataDirectory, TheExecutableIsFoundThroughProc) {
  // The directory of the running test program, which holds the `tests_headless` executable itself.
  const auto dir = executable_dir();
  ASSERT_TRUE(dir);
  EXPECT_TRUE(fs::exists(*dir / "tests_headless"));
}

}  // namespace
}  // namespace wordpal
