// The wordpal binary run as a user runs it: exit statuses and messages of
// bad command lines and bad scripts, and what a scripted run leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kTmp = fs::path(WORDPAL_BINARY_DIR) / "tests-headless-tmp" / "cli";

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int status;
  std::string out, err;
};

// Files of their own for each test, since CTest runs them side by side.
fs::path test_file(const std::string& suffix) {
  return kTmp / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
                 suffix);
}

// Runs wordpal with `args` (already quoted for the shell), standard input
// from `input`.
Outcome run(const std::string& args, const std::string& input = "") {
  fs::create_directories(kTmp);
  std::ofstream(test_file("stdin")) << input;
  const std::string command = std::string("'") + WORDPAL_EXE + "' " + args + " <'" +
                              test_file("stdin").string() + "' >'" + test_file("stdout").string() +
                              "' 2>'" + test_file("stderr").string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_all(test_file("stdout")),
          read_all(test_file("stderr"))};
}

fs::path script_file(const std::string& name, const std::string& text) {
  fs::create_directories(kTmp);
  std::ofstream(kTmp / name) << text;
  return kTmp / name;
}

fs::path out_dir(const std::string& name) {
  const fs::path dir = kTmp / name;
  fs::remove_all(dir);
  return dir;
}

TEST(CommandLine, BadOptionsEndWithStatus2NamingTheOption) {
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--bogus", "--bogus"},
      {"--headless", "--out"},
      {"--headless --out x --clock 25:00:00.00", "--clock"},
      {"--machine 300", "--machine"},
      {"--data /nonexistent/wordpal-pictures", "--data"},
      {"--drive-a /nonexistent/a", "--drive-a"},
      {"--script s.txt", "--script works only with --headless"},
      {"leftover", "leftover"},
  };
  for (const auto& c : cases) {
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, 2) << c.args;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << ": " << o.err;
  }
}

TEST(CommandLine, AMissingScriptIsStatus2AndNothingRuns) {
  const fs::path out = out_dir("missing-script");
  const Outcome o = run("--headless --script '" + (kTmp / "no-such.script").string() + "' --out '" +
                        out.string() + "'");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("no-such.script"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(out / "report.json"));
}

TEST(CommandLine, ABadScriptStepIsStatus2NamingItsLine) {
  const fs::path out = out_dir("bad-step");
  const fs::path script = script_file("bad.script", "# menu\nspace\n\nspace frobnicate\n");
  const Outcome o = run("--headless --script '" + script.string() + "' --out '" + out.string() + "'");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("bad.script: script line 4: unknown step 'frobnicate'"), std::string::npos)
      << o.err;
  EXPECT_FALSE(fs::exists(out / "report.json"));  // the program never started
}

TEST(CommandLine, AScriptFromStandardInputIsCheckedToo) {
  const Outcome o = run("--headless --script - --out '" + out_dir("stdin").string() + "'",
                        "space\npause soon\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("script line 2"), std::string::npos) << o.err;
}

TEST(CommandLine, HelpIsStatus0) {
  const Outcome o = run("--help");
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("--headless"), std::string::npos);
}

TEST(CommandLine, VersionIsStatus0AndNothingElse) {
  const Outcome o = run("--version");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, std::string("wordpal ") + WORDPAL_VERSION + "\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(run("--version=1").status, 2);
}

TEST(CommandLine, AScriptThatRunsOutAtAKeyWaitIsStatus3) {
  const fs::path out = out_dir("ran-out");
  const Outcome o = run("--headless --clock 09:30:00.50 --script - --out '" + out.string() + "'",
                        "shot title\n");
  EXPECT_EQ(o.status, 3);
  EXPECT_NE(o.err.find("ran out"), std::string::npos) << o.err;
  const std::string report = read_all(out / "report.json");
  EXPECT_NE(report.find("\"ended\": \"script-ended\", \"exit_status\": 3, \"video_mode\": 4"),
            std::string::npos)
      << report;
  EXPECT_TRUE(read_all(out / "trace.txt").starts_with("09:30:00.500000 mode 4\n"));
  for (const char* file : {"tones.txt", "title.png", "title.bin", "final.png", "final.bin"}) {
    EXPECT_TRUE(fs::exists(out / file)) << file;
  }
  EXPECT_EQ(fs::file_size(out / "final.bin"), 0x4000u);
}

TEST(CommandLine, ThePcjrRefusalIsStatus0) {
  const fs::path out = out_dir("pcjr");
  const Outcome o = run("--headless --machine 0xFD --out '" + out.string() + "'");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(read_all(out / "report.json"),
            "{\"ended\": \"refused\", \"exit_status\": 0, \"video_mode\": 3, \"drive\": \"C\", "
            "\"print_screen\": \"bios\", \"sound_on\": 1}\n");
  EXPECT_EQ(read_all(out / "tones.txt"), "");
}

}  // namespace
