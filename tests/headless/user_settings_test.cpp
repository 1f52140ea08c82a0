// What the window remembers between runs: the settings file's place, its
// reading (missing, garbled, unreadable) and its writing.
#include "user_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace wordpal {
namespace {

namespace fs = std::filesystem;

// Covers each fallback: an absolute XDG folder is used as given; an unset, empty or relative one
// falls back to HOME plus .config. A missing or relative HOME gives no path at all.
TEST(UserSettings, LiveUnderTheUsersConfigFolder) {
  const struct {
    const char* xdg;
    const char* home;
    std::optional<fs::path> want;
  } cases[] = {
      {"/tmp/cfg", "/home/ann", fs::path("/tmp/cfg/wordpal/settings")},
      {nullptr, "/home/ann", fs::path("/home/ann/.config/wordpal/settings")},
      {"", "/home/ann", fs::path("/home/ann/.config/wordpal/settings")},
      {"relative/cfg", "/home/ann", fs::path("/home/ann/.config/wordpal/settings")},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "not-absolute", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(user_settings_path(c.xdg, c.home), c.want)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// The voice is false unless a well-formed line sets it. Blank lines, comments, padding and
// carriage returns are skipped, and unknown names are ignored. Any bad line yields a one-line
// problem naming its line number and leaves the defaults.
TEST(UserSettings, ReadFromTheirText) {
  const struct {
    const char* text;
    bool voice;
    const char* problem;  // empty: none
  } cases[] = {
      {"", false, ""},
      {"voice=on\n", true, ""},
      {"voice=off\n", false, ""},
      {"# a comment\n\n  voice = on  \r\n", true, ""},
      {"voice=on", true, ""},                 // no last newline
      {"voice=on\nvoice=off\n", false, ""},   // the last one counts
      {"colour=blue\nvoice=on\n", true, ""},  // a newer program's name
      {"voice=yes\n", false, "line 1: voice is on or off, not 'yes'"},
      {"voice=on\ngarbage\n", false, "line 2 is not NAME=VALUE"},
      {"=on\n", false, "line 1 is not NAME=VALUE"},
      {"\x01\x02\xff\n", false, "line 1 is not NAME=VALUE"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const UserSettings got = parse_user_settings(c.text, problem);
    EXPECT_EQ(got.voice, c.voice) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
  // A round trip through user_settings_text must parse back to the same voice with no problem, so
  // writer and reader agree on the format.
  for (const bool voice : {false, true}) {
    std::string problem;
    EXPECT_EQ(parse_user_settings(user_settings_text(UserSettings{voice, ""}), problem).voice,
              voice);
    EXPECT_EQ(problem, "");
  }
  // The pack chosen with --pack comes back as it was named; none, none.
  for (const std::string pack : {"", "farm", "/home/ana/packs/week 12.wordpack"}) {
    std::string problem;
    // A pack path with slashes and spaces must come back intact, so the value is taken whole after
    // the first '=' rather than split on spaces.
    EXPECT_EQ(parse_user_settings(user_settings_text(UserSettings{true, pack}), problem).pack,
              pack);
    EXPECT_EQ(problem, "");
  }
}

class UserSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent runs of the test binary apart. Clearing the folder first
    // removes anything a killed earlier run left behind.
    dir_ = fs::temp_directory_path() / ("wordpal-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // Write permission is given back first, because one test leaves a read-only folder whose
    // contents remove_all could not delete. The error_code form keeps this from throwing when dir_
    // was never made.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(UserSettingsFile, WrittenWholeAndReadBack) {
  const fs::path path = dir_ / "wordpal" / "settings";
  std::string problem;
  // Neither dir_ nor its wordpal folder exists yet, so the write on the next lines must create
  // both parents.
  EXPECT_FALSE(read_user_settings(path, problem).voice);
  EXPECT_EQ(problem, "") << "a missing file is the defaults, silently";

  ASSERT_TRUE(write_user_settings(path, UserSettings{true, ""}, problem)) << problem;
  EXPECT_TRUE(read_user_settings(path, problem).voice);
  ASSERT_TRUE(write_user_settings(path, UserSettings{false, ""}, problem)) << problem;
  EXPECT_FALSE(read_user_settings(path, problem).voice);
  // Nothing but the file is left in its folder: the temporary was renamed.
  int entries = 0;
  // Exactly one entry means the write went through a temporary that was renamed over the file,
  // leaving no stray copy.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(path.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// Each broken form must read as the defaults. The problem must be a single line: the path, the
// cause, then a note that the voice starts off.
TEST_F(UserSettingsFile, AFileThatMakesNoSenseIsOneLineAndTheDefaults) {
  const fs::path path = dir_ / "settings";
  fs::create_directories(dir_);
  const struct {
    const char* what;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"garbled", [&] { std::ofstream(path) << "voice: on\n"; }, "line 1 is not NAME=VALUE"},
      {"a folder", [&] { fs::create_directory(path); }, "not a plain file"},
      {"huge", [&] { std::ofstream(path) << std::string(1 << 20, '#'); }, "too large"},
  };
  for (const auto& c : cases) {
    // Clearing first matters because the folder case leaves a directory that the next case's
    // ofstream could not replace.
    fs::remove_all(path);
    c.make();
    std::string problem;
    EXPECT_FALSE(read_user_settings(path, problem).voice) << c.what;
    EXPECT_NE(problem.find(path.string() + ": "), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_NE(problem.find("; the voice starts off"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(UserSettingsFile, AFolderThatCannotBeWrittenIsSaid) {
  // Root ignores permission bits, so the write would succeed and the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
  fs::create_directories(dir_ / "wordpal");
  // Read and execute only: the folder can be entered but no temporary file can be created in it.
  fs::permissions(dir_ / "wordpal", fs::perms::owner_read | fs::perms::owner_exec);
  std::string problem;
  EXPECT_FALSE(write_user_settings(dir_ / "wordpal" / "settings", UserSettings{true, ""}, problem));
  EXPECT_NE(problem.find("the voice is not remembered"), std::string::npos) << problem;
}

TEST_F(UserSettingsFile, APathThroughAPlainFileIsSaid) {
  fs::create_directories(dir_);
  // A plain file stands where the wordpal folder should be, so creating the parent folder fails
  // before any writing.
  std::ofstream(dir_ / "wordpal") << "a file where the folder would be";
  std::string problem;
  EXPECT_FALSE(write_user_settings(dir_ / "wordpal" / "settings", UserSettings{true, ""}, problem));
  EXPECT_NE(problem.find("the voice is not remembered"), std::string::npos) << problem;
}

}  // namespace
}  // namespace wordpal
