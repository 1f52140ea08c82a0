// `pic voice-check DIR`: what a parent sees before handing WordPal a folder
// of recordings.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A stream that reads nothing leaves the result empty, so a failed assertion then prints an empty
// output.
std::string slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Three files cover the three outcomes: a clip under its own name, valid audio under a name no
// clip has, and text posing as a WAV file. While any file goes unused the exit status is 1, used
// files are reported on stdout and reasons on stderr.
TEST(VoiceCheck, NamesEachFileNotUsedAndWhy) {
  const fs::path dir =
      fs::temp_directory_path() / ("wordpal-voice-check-" + std::to_string(::getpid()));
  // The process id keeps parallel runs apart, and clearing first removes leftovers from an earlier
  // run with the same id.
  fs::remove_all(dir);
  fs::create_directories(dir / "recordings");
  const fs::path rec = dir / "recordings";
  fs::copy_file(fs::path(WORDPAL_SOURCE_DIR) / "data/voice/word-cat.ogg", rec / "word-cat.ogg");
  // word-dog's audio is used so that the file decodes and only its name can be refused.
  fs::copy_file(fs::path(WORDPAL_SOURCE_DIR) / "data/voice/word-dog.ogg", rec / "word-kitten.ogg");
  std::ofstream(rec / "menu-1.wav") << "not a recording";

  const std::string command = std::string(WORDPAL_PIC) + " voice-check " + rec.string() + " > " +
                              (dir / "out").string() + " 2> " + (dir / "err").string();
  // std::system returns a wait status, so it is decoded with WIFEXITED and WEXITSTATUS rather than
  // compared directly.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string out = slurp(dir / "out"), err = slurp(dir / "err");
  EXPECT_NE(out.find("word-cat.ogg: used for word-cat"), std::string::npos) << out;
  EXPECT_NE(out.find("1 of 3 files used; 207 clips in all"), std::string::npos) << out;
  EXPECT_NE(err.find("word-kitten.ogg: not used: no clip is named \"word-kitten\""),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("menu-1.wav: not used: not a RIFF WAVE file"), std::string::npos) << err;

  fs::remove(rec / "word-kitten.ogg");
  fs::remove(rec / "menu-1.wav");
  // With only word-cat.ogg left, every file is used and the exit status becomes 0.
  EXPECT_EQ(std::system(command.c_str()), 0);
  fs::remove_all(dir);
}

}  // namespace
