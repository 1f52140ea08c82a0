// The wordpal binary run as a user runs it: exit statuses and messages of
// bad command lines and bad scripts, and what a scripted run leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
// from `input` (closed when there is none), after the shell commands
// `before` (a limit, say).
Outcome run(const std::string& args, const std::optional<std::string>& input = "",
            const std::string& before = "") {
  fs::create_directories(kTmp);
  std::ofstream(test_file("stdin")) << input.value_or("");
  const std::string stdin_from = input ? "<'" + test_file("stdin").string() + "'" : "<&-";
  const std::string command = before + std::string("'") + WORDPAL_EXE + "' " + args + " " +
                              stdin_from + " >'" + test_file("stdout").string() + "' 2>'" +
                              test_file("stderr").string() + "'";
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
  fs::create_directories(kTmp);  // its parent, whichever test runs first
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

// A pack that cannot be used stops the run before it starts, in the window
// as headless, with the reader's every problem said; nothing of it is used.
TEST(CommandLine, BadPacksEndWithStatus2ListingTheirProblems) {
  const fs::path sky = fs::path(WORDPAL_SOURCE_DIR) / "tests" / "packs" / "fixtures" / "sky";
  const fs::path broken = kTmp / "broken-pack";
  fs::remove_all(broken);
  fs::create_directories(kTmp);  // the first test of a fresh build may be this one
  fs::copy(sky, broken, fs::copy_options::recursive);
  fs::remove(broken / "pictures" / "moon.png");
  {
    std::string tsv = read_all(sky / "pack.tsv");
    tsv.replace(tsv.find("[cloud]"), 7, "cloud");
    std::ofstream(broken / "pack.tsv", std::ios::binary) << tsv;
  }
  std::ofstream(kTmp / "not-a-zip.wordpack") << "PK? no";
  const std::string script = script_file("pack.script", "space\n").string();
  const std::string headless = "--headless --script '" + script + "' --out '";
  const struct {
    std::string args;
    std::vector<std::string> says;
  } cases[] = {
      {headless + out_dir("pack-missing").string() + "' --pack /nonexistent/wordpal-pack",
       {"/nonexistent/wordpal-pack: no such word pack"}},
      {headless + out_dir("pack-unknown-name").string() + "' --pack no-such-pack",
       {"no-such-pack: no such word pack", "--list-packs"}},
      {headless + out_dir("pack-broken").string() + "' --pack '" + broken.string() + "'",
       {"pack.tsv line 12, column answer: \"cloud\" is not in the answer",
        "pictures/moon.png: it is missing", "not used"}},
      {headless + out_dir("pack-bad-zip").string() + "' --pack '" +
           (kTmp / "not-a-zip.wordpack").string() + "'",
       {"not-a-zip.wordpack", "not used"}},
      // The window reads the pack before it opens, so no display is needed.
      {"--pack '" + broken.string() + "'", {"pictures/moon.png: it is missing"}},
      {"--pack", {"--pack needs a value"}},
  };
  for (const auto& c : cases) {
    const Outcome o = run(c.args, "", "XDG_DATA_HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent ");
    EXPECT_EQ(o.status, 2) << c.args;
    for (const std::string& says : c.says)
      EXPECT_NE(o.err.find(says), std::string::npos) << c.args << ": " << o.err;
    const auto report = c.args.find("--out '");
    if (report != std::string::npos) {
      const std::string out = c.args.substr(report + 7, c.args.find('\'', report + 7) - report - 7);
      EXPECT_FALSE(fs::exists(fs::path(out) / "report.json")) << c.args;
    }
  }
}

// --list-packs: the built-in words first, then the user's packs by name and
// those that came with the program;
// --pack finds one of them by its name.
TEST(CommandLine, ListPacksAndChooseOneByName) {
  const fs::path data = kTmp / "xdg-data";
  fs::remove_all(data);
  fs::create_directories(data / "wordpal" / "packs");
  fs::copy(fs::path(WORDPAL_SOURCE_DIR) / "tests" / "packs" / "fixtures" / "sky",
           data / "wordpal" / "packs" / "sky", fs::copy_options::recursive);
  const std::string env = "XDG_DATA_HOME='" + data.string() + "' ";
  const Outcome list = run("--list-packs", "", env);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out.find(
                "id\tname\tlanguage\twords\twhere\nen\tFifty English words\ten\t50\tbuilt in\n"),
            0u)
      << list.out;
  EXPECT_NE(
      list.out.find("sky\tIn the sky\ten\t5\t" + (data / "wordpal" / "packs" / "sky").string()),
      std::string::npos)
      << list.out;
  // The packs that come with the program, beside it in the build tree.
  EXPECT_NE(list.out.find("\nes\tCincuenta palabras en español\tes\t50\t"), std::string::npos)
      << list.out;

  const fs::path out = out_dir("pack-by-name");
  const std::string script = script_file("pack-by-name.script", "space enter\n").string();
  const Outcome o =
      run("--headless --pack sky --script '" + script + "' --out '" + out.string() + "'", "", env);
  EXPECT_EQ(o.status, 3) << o.err;  // the script ran out in activity 1
  EXPECT_NE(read_all(out / "trace.txt").find("open W"), std::string::npos);

  // A pack without recordings says nothing, and says so; never the built-in voice.
  const fs::path voiced = out_dir("pack-voice");
  const Outcome v =
      run("--headless --voice --pack sky --script '" + script + "' --out '" + voiced.string() + "'",
          "", env);
  EXPECT_EQ(v.status, 3) << v.err;
  const std::string speech = read_all(voiced / "speech.txt");
  EXPECT_NE(speech.find("menu-1 silent (no clip)"), std::string::npos) << speech;
  EXPECT_NE(speech.find("word-"), std::string::npos) << speech;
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
  const Outcome o =
      run("--headless --script '" + script.string() + "' --out '" + out.string() + "'");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("bad.script: script line 4: unknown step 'frobnicate'"), std::string::npos)
      << o.err;
  EXPECT_FALSE(fs::exists(out / "report.json"));  // the program never started
}

TEST(CommandLine, AScriptFromStandardInputIsCheckedToo) {
  const Outcome o =
      run("--headless --script - --out '" + out_dir("stdin").string() + "'", "space\npause soon\n");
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
  const Outcome o =
      run("--headless --clock 09:30:00.50 --script - --out '" + out.string() + "'", "shot title\n");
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

// What cannot be run or written is found before the run starts: status 2,
// a line naming it, and no report.
TEST(CommandLine, WhatCannotBeRunOrWrittenIsStatus2BeforeTheRun) {
  fs::create_directories(kTmp);
  std::ofstream(kTmp / "in-the-way") << "a file where the folder would go";
  const fs::path huge = script_file("huge.script", std::string(1 << 20, ' ') + "space");
  const fs::path long_name =
      script_file("long-name.script", "shot " + std::string(300, 'n') + "\n");
  std::string shots;
  for (int i = 0; i <= 1000; ++i)  // one more than a script may take
    shots += "shot s" + std::to_string(i) + "\n";
  const fs::path many_shots = script_file("many-shots.script", shots);
  const fs::path out = out_dir("refused");
  const std::string to_out = " --out '" + out.string() + "'";
  const struct {
    const char* name;
    std::string args;
    std::optional<std::string> input;
    const char* says;
  } cases[] = {
      {"endless script", "--script /dev/zero" + to_out, "", "longer than 1048576 bytes"},
      {"script over a megabyte", "--script '" + huge.string() + "'" + to_out, "",
       "longer than 1048576 bytes"},
      {"a folder as script", "--script '" + kTmp.string() + "'" + to_out, "", "cannot read"},
      {"closed standard input", "--script -" + to_out, std::nullopt, "standard input is closed"},
      {"shot name too long for a file", "--script '" + long_name.string() + "'" + to_out, "",
       "at most 64"},
      {"more screens than a script may take", "--script '" + many_shots.string() + "'" + to_out, "",
       "more than 1000 shot and dump steps"},
      {"unwritable --out", "--script - --out '" + (kTmp / "in-the-way" / "out").string() + "'", "",
       "--out: cannot make the folder"},
  };
  for (const auto& c : cases) {
    fs::remove_all(out);
    const Outcome o = run("--headless " + c.args, c.input);
    EXPECT_EQ(o.status, 2) << c.name << ": " << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.name << ": " << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.name << ": " << o.err;
    EXPECT_FALSE(fs::exists(out / "report.json")) << c.name;
  }
}

// A picture that is there but cannot be used (here a link, which is not
// followed) is looked for on A: and B: as a missing one is, and standard
// error names it once.
TEST(CommandLine, APictureThatCannotBeUsedIsNamedOnStandardError) {
  const fs::path pictures = out_dir("linked-pictures");
  fs::copy(fs::path(WORDPAL_BINARY_DIR) / "data", pictures);
  fs::rename(pictures / "ARROW.PIC", kTmp / "arrow-elsewhere");
  fs::create_symlink(kTmp / "arrow-elsewhere", pictures / "ARROW.PIC");
  const fs::path out = out_dir("linked-run");
  const Outcome o =
      run("--headless --data '" + pictures.string() + "' --script - --out '" + out.string() + "'",
          "shot title space shot menu\n");
  EXPECT_EQ(o.status, 3) << o.err;
  EXPECT_EQ(o.err,
            "wordpal: the picture file " + (pictures / "ARROW.PIC").string() +
                " is a link, and links are not followed\n"
                "wordpal: the script ran out while the program waited for a key (exit status 3)\n");
  const std::string trace = read_all(out / "trace.txt");
  EXPECT_NE(trace.find("open arrow.pic C missing\n"), std::string::npos);
  EXPECT_NE(trace.find("open arrow.pic A missing\n"), std::string::npos);
  EXPECT_NE(trace.find("open arrow.pic B missing\n"), std::string::npos);
  fs::remove(kTmp / "arrow-elsewhere");
}

// A run into a folder that held an earlier run's files, links among them:
// the links are replaced, never written through, and the earlier shots go;
// files that are not a run's stay.
TEST(CommandLine, AnEarlierRunsFilesAreReplacedAndLinksNeverFollowed) {
  const fs::path out = out_dir("reused");
  const fs::path outside = kTmp / "outside";
  fs::remove_all(outside);
  fs::create_directories(out);
  fs::create_directories(outside);
  for (const char* name : {"tones.txt", "report.json", "final.png", "a.png"}) {
    std::ofstream(outside / name) << "not yours";
    fs::create_symlink(outside / name, out / name);
  }
  std::ofstream(out / "old-shot.png") << "from the run before";
  std::ofstream(out / "old-shot.bin") << "from the run before";
  std::ofstream(out / "notes.md") << "the user's";
  fs::create_directory(out / "pictures.png");  // a folder with a shot's name: not ours either

  const Outcome o = run("--headless --script - --out '" + out.string() + "'", "shot a\n");
  EXPECT_EQ(o.status, 3) << o.err;
  for (const char* name : {"tones.txt", "report.json", "final.png", "a.png"}) {
    EXPECT_EQ(read_all(outside / name), "not yours") << name;
    EXPECT_FALSE(fs::is_symlink(out / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
  }
  EXPECT_FALSE(fs::exists(out / "old-shot.png"));
  EXPECT_FALSE(fs::exists(out / "old-shot.bin"));
  EXPECT_EQ(read_all(out / "notes.md"), "the user's");
  EXPECT_TRUE(fs::is_directory(out / "pictures.png"));
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".wordpal-")) << entry.path();
  }
}

// Output that cannot be written in full (a full disk, a file size limit)
// ends with status 1 naming the file, and leaves no report.json: only a
// complete output has one.
TEST(CommandLine, OutputCutShortIsStatus1WithNoReport) {
  std::string shots;
  for (int i = 0; i < 12; ++i) shots += "shot s" + std::to_string(i) + " space ";
  struct Case {
    const char* name;
    const char* before;  // shell commands to run first
    bool tmpfs;          // --out on a 64 KB tmpfs, when one can be mounted
  };
  const Case cases[] = {
      {"file size limit", "trap '' XFSZ; ulimit -f 12; ", false},
      {"full disk", "", true},
  };
  for (const Case& c : cases) {
    const fs::path out = out_dir("cut-short");
    fs::create_directories(out);
    if (c.tmpfs &&
        std::system(
            ("mount -t tmpfs -o size=64k tmpfs '" + out.string() + "' 2>/dev/null").c_str()) != 0) {
      std::printf("%s: skipped, no tmpfs can be mounted here\n", c.name);
      continue;
    }
    const Outcome o = run("--headless --script - --out '" + out.string() + "'", shots, c.before);
    EXPECT_EQ(o.status, 1) << c.name << ": " << o.err;
    EXPECT_NE(o.err.find("cannot write " + out.string()), std::string::npos)
        << c.name << ": " << o.err;
    EXPECT_FALSE(fs::exists(out / "report.json")) << c.name;
    for (const auto& entry : fs::directory_iterator(out)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".wordpal-")) << entry.path();
      // Every file there is whole: a screen dump is 16 KB or not there.
      if (entry.path().extension() == ".bin") {
        EXPECT_EQ(fs::file_size(entry.path()), 0x4000u) << entry.path();
      }
    }
    if (c.tmpfs) std::system(("umount '" + out.string() + "'").c_str());
  }
}

}  // namespace
