// Choosing the window's sound output by name: --sound NAME or WORDPAL_SOUND.
// A name not in the table lists the known ones; an output named that cannot
// play stops the run before it starts, in one line; "none" runs silently.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "desktop_session.h"

namespace wordpal::desktop_test {
namespace {
using namespace std::chrono_literals;

// The program's own lines on standard error (a sanitizer build adds its
// report of suppressions).
std::vector<std::string> program_lines(const Child& child) {
  std::ifstream err(child.stderr_file());
  std::vector<std::string> lines;
  for (std::string line; std::getline(err, line);) {
    if (line.starts_with("wordpal")) lines.push_back(line);
  }
  return lines;
}

// A failure means a sound output's name was read wrongly or an output that cannot play did not stop
// the run in one line.
TEST(SoundOption, NamesFromTheTableAndWhatHappensWithEach) {
  const std::string missing = missing_tools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  Xvfb server;
  if (!server.ok()) GTEST_SKIP() << "Xvfb did not start";
  const std::string no_server = "unix:" + (scratch_dir("sound-option") / "nothing-here").string();
  struct Row {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::optional<int> status;  // nothing: still running after a second
    std::string says;           // the one line on standard error ("" for none)
  };
  const std::vector<Row> rows = {
      {{"--sound", "bogus"}, {}, 2, "wordpal: --sound: unknown sound output 'bogus' (known: "},
      {{}, {{"WORDPAL_SOUND", "loud"}}, 2, "wordpal: WORDPAL_SOUND: unknown sound output 'loud'"},
      {{"--sound=pulse"},
       {{"PULSE_SERVER", no_server}},
       2,
       "wordpal: sound output \"pulse\" cannot play: PulseAudio server " + no_server + ": "},
      {{"--sound", "none"}, {{"PULSE_SERVER", no_server}}, std::nullopt, ""},
      {{}, {{"WORDPAL_SOUND", "none"}}, std::nullopt, ""},
  };
  for (const Row& row : rows) {
    std::vector<std::string> argv{WORDPAL_EXE};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    Child wordpal(argv, server.name(), row.env);
    const std::string what = (row.args.empty() ? "" : row.args[0]) + " " +
                             (row.env.empty() ? "" : row.env.begin()->second);
    if (row.status) {
      EXPECT_EQ(wordpal.wait(5s), row.status) << what;
    } else {
      // Runs, silently: the jingle's notes keep their time on the local clock.
      EXPECT_EQ(wordpal.wait(1500ms), std::nullopt) << what;
      wordpal.signal(SIGINT);
      EXPECT_EQ(wordpal.wait(3s), std::optional<int>(0)) << what;
    }
    const std::vector<std::string> lines = program_lines(wordpal);
    if (row.says.empty()) {
      EXPECT_TRUE(lines.empty()) << what << ": " << lines.front();
    } else {
      ASSERT_EQ(lines.size(), 1u) << what;
      EXPECT_TRUE(lines[0].starts_with(row.says)) << what << ": " << lines[0];
    }
  }
}

}  // namespace
}  // namespace wordpal::desktop_test
