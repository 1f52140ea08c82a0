// pic check over a generated picture disk: a good one passes, and each kind of
// fault is reported once, naming the file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "disk_check.h"
#include "file_io.h"
#include "logo_codec.h"
#include "pic_fixtures.h"
#include "picture_file.h"

namespace {

using pic_test::ScratchDir;

// Frames of `width` x `height`, each different from the others.
void write_picture(const ScratchDir& dir, const std::string& name, int width, int height,
                   int frames) {
  // Frames are laid side by side in one strip width * frames wide; the pattern's third argument
  // makes each frame differ.
  pic::PixelImage strip(width * frames, height);
  for (int f = 0; f < frames; ++f) {
    const pic::PixelImage frame = pic_test::pattern(width, height, f);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) strip.at(f * width + x, y) = frame.at(x, y);
    }
  }
  pic::write_bytes(dir / name, pic::encode_picture(strip, frames, name));
}

void write_logo(const ScratchDir& dir, int width, int height) {
  pic::write_bytes(dir / "LOGO.DAT", pic::pack_logo(pic_test::pattern(width, height), "logo"));
}

// Every file at the sizes the sources are drawn at; some names in lower or
// mixed case, as a disk copied around may have them.
void write_good_disk(const ScratchDir& dir) {
  // The four fixed pictures are written with mixed-case names to show the check matches names
  // regardless of case.
  write_picture(dir, "Arrow.pic", 48, 23, 1);
  write_picture(dir, "SALIDA.PIC", 32, 28, 1);
  write_picture(dir, "title.pic", 240, 21, 1);
  write_picture(dir, "WORDPAL", 320, 200, 1);
  write_logo(dir, 160, 90);
  for (std::string_view word : pic::disk_words()) {
    const std::string name = pic::dos_name(word);
    // Every word gets its upper-case DOS name except FLASHLIG, written in lower case.
    write_picture(dir, name == "FLASHLIG" ? "flashlig" : name, 104, 63, 3);
  }
}

TEST(DiskCheck, GoodDiskPasses) {
  ScratchDir dir;
  write_good_disk(dir);
  const pic_test::PicRun result = pic_test::run({"check", dir.path().string()});
  EXPECT_EQ(result.status, 0) << result.err;
  // The count of 55 is the five fixed files plus one per disk word.
  EXPECT_NE(result.out.find("all 55 files"), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "");
}

TEST(DiskCheck, EachFaultIsNamed) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> spoil;
    const char* message;
  };
  // Each case spoils a fresh good disk one way and must produce exactly one problem containing its
  // message.
  const Case cases[] = {
      {"missing word", [](auto& d) { std::filesystem::remove(d / "FOX"); }, "FOX: missing"},
      {"arrow over its buffer", [](auto& d) { write_picture(d, "Arrow.pic", 48, 37, 1); },
       "ARROW.PIC: 450 bytes, more than its 282-byte buffer"},
      {"arrow past the screen edge", [](auto& d) { write_picture(d, "Arrow.pic", 52, 20, 1); },
       "ARROW.PIC: a 52x20 frame does not fit its places at x 272"},
      {"exit icon below the screen", [](auto& d) { write_picture(d, "SALIDA.PIC", 4, 33, 1); },
       "SALIDA.PIC: a 4x33 frame does not fit its place at (36, 168)"},
      {"banner over the menu text", [](auto& d) { write_picture(d, "title.pic", 4, 54, 1); },
       "TITLE.PIC: a 4x54 frame does not fit"},
      {"word of two frames", [](auto& d) { write_picture(d, "CAT", 104, 63, 2); },
       "CAT: 2 frames of 104x63, but it must have exactly 3"},
      {"word too wide for the answer gap", [](auto& d) { write_picture(d, "CAT", 116, 40, 3); },
       "CAT: a 116x40 frame does not fit the gap in the answer line"},
      {"word over the caption", [](auto& d) { write_picture(d, "CAT", 80, 69, 3); },
       "CAT: a 80x69 frame does not fit the picture place at (96, 60)"},
      {"word over its buffer", [](auto& d) { write_picture(d, "CAT", 108, 63, 3); },
       "CAT: 5121 bytes, more than its 4932-byte buffer"},
      {"word truncated",
       [](auto& d) {
         auto bytes = pic_test::read_file(d / "CAT");
         bytes.pop_back();
         pic::write_bytes(d / "CAT", bytes);
       },
       "CAT: truncated picture file"},
      {"frames of different sizes",
       [](auto& d) {
         auto bytes = pic_test::read_file(d / "CAT");
         // A 104x63 frame takes 1644 bytes here (three make the 4932-byte file), so frame 3 starts
         // at 1644 * 2 and the byte 2 into it is the height the message reports.
         bytes[1644 * 2 + 2] = 62;  // frame 3's height
         pic::write_bytes(d / "CAT", bytes);
       },
       "CAT: frame 3's header says 104x62, but frame 1 is 104x63"},
      {"word that does not move",
       [](auto& d) {
         auto bytes = pic_test::read_file(d / "CAT");
         std::copy_n(bytes.begin(), 1644, bytes.begin() + 1644 * 2);  // frame 3 = frame 1
         // XOR with 0x0F changes the low four bits of one byte, two 2-bit pixels, hence "only 2
         // pixels".
         bytes[1644 * 2 + 100] ^= 0x0F;                               // but for two pixels
         pic::write_bytes(d / "CAT", bytes);
       },
       "CAT: frames 1 and 3 differ in only 2 pixels"},
      {"title image not full screen", [](auto& d) { write_picture(d, "WORDPAL", 320, 100, 1); },
       "WORDPAL: 8006 bytes, but it must be exactly 16006"},
      {"logo too tall", [](auto& d) { write_logo(d, 4, 193); },
       "LOGO.DAT: a 4x193 frame does not fit"},
      {"logo truncated",
       [](auto& d) {
         auto bytes = pic_test::read_file(d / "LOGO.DAT");
         // Halving the packed logo leaves it too short to unpack.
         bytes.resize(bytes.size() / 2);
         pic::write_bytes(d / "LOGO.DAT", bytes);
       },
       "LOGO.DAT: truncated packed logo"},
      {"two names for one file", [](auto& d) { write_picture(d, "Fox", 104, 63, 3); },
       "FOX: two files by that name"},
      // What the program does not see, though a file by the name is there.
      {"word as a link",
       [](auto& d) {
         std::filesystem::rename(d / "CAT", d / "cat.bak");
         // The real file is moved aside and a link to it takes its name; the check reports the
         // link, not what it points to.
         std::filesystem::create_symlink("cat.bak", d / "CAT");
       },
       "CAT: CAT is a link; the program does not follow links"},
      {"arrow as a link to nowhere",
       [](auto& d) {
         std::filesystem::remove(d / "Arrow.pic");
         std::filesystem::create_symlink("nowhere", d / "arrow.pic");
       },
       "ARROW.PIC: arrow.pic is a link"},
      {"word as a folder",
       [](auto& d) {
         std::filesystem::remove(d / "CAT");
         std::filesystem::create_directory(d / "CAT");
       },
       "CAT: CAT is not a regular file"},
      {"word as a FIFO",
       [](auto& d) {
         // A FIFO by the name is reported like a folder, as not a regular file.
         std::filesystem::remove(d / "CAT");
         ::mkfifo((d / "CAT").c_str(), 0644);
       },
       "CAT: CAT is not a regular file"},
      {"word under its long name",
       [](auto& d) { std::filesystem::rename(d / "flashlig", d / "flashlight"); },
       "FLASHLIG: flashlight is not an 8.3 name; the program opens only a file named FLASHLIG"},
      {"a write of the cat cut short",
       [](auto& d) {
         // A leftover temporary file is named with a dot, the target name, a dot and six
         // characters, and is reported against its target name.
         pic::write_bytes(d / ".CAT.a1B2c3", std::vector<uint8_t>{1, 2, 3});
       },
       "CAT: .CAT.a1B2c3 is a temporary file left by an interrupted pic; remove it"},
      {"a write of the arrow cut short, by its own name",
       [](auto& d) { pic::write_bytes(d / ".Arrow.pic.Zz9yX8", {}); },
       "ARROW.PIC: .Arrow.pic.Zz9yX8 is a temporary file left by an interrupted pic"},
      {"word over its buffer by gigabytes",
       [](auto& d) { std::filesystem::resize_file(d / "CAT", 3ull << 30); },
       "CAT: 3221225472 bytes, more than its 4932-byte buffer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    write_good_disk(dir);
    c.spoil(dir);
    const pic::CheckResult result = pic::check_disk(dir.path());
    ASSERT_EQ(result.problems.size(), 1u) << testing::PrintToString(result.problems);
    EXPECT_NE(result.problems[0].find(c.message), std::string::npos) << result.problems[0];
  }
}

// A check beside a write under way must not advise removing that write's
// temporary file; one whose writer was killed mid-write is left behind.
TEST(DiskCheck, ATemporaryFileBeingWrittenIsToldFromOneLeftBehind) {
  ScratchDir dir;
  write_good_disk(dir);
  const auto cat = pic_test::read_file(dir / "CAT");
  std::vector<std::string> during;
  // The write hook runs the check once, at the first write, while the temporary file for CAT
  // exists, then does the real write.
  pic::write_bytes(dir / "CAT", cat, [&](int fd, const void* data, std::size_t size) {
    if (during.empty()) during = pic::check_disk(dir.path()).problems;
    return ::write(fd, data, size);
  });
  ASSERT_EQ(during.size(), 1u) << testing::PrintToString(during);
  EXPECT_NE(
      during[0].find("is being written by a pic running now; check again once it has finished"),
      std::string::npos)
      << during[0];
  // Once write_bytes returns, no temporary file remains to report.
  EXPECT_TRUE(pic::check_disk(dir.path()).problems.empty());

  // The writer killed between two writes: its lock goes with it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child kills itself at its first write, so its temporary file stays but the lock held by
    // its process is gone.
    pic::write_bytes(dir / "CAT", cat, [](int, const void*, std::size_t) -> ssize_t {
      ::raise(SIGKILL);
      return -1;
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must have died by the signal, not reached _exit.
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto after = pic::check_disk(dir.path()).problems;
  ASSERT_EQ(after.size(), 1u) << testing::PrintToString(after);
  EXPECT_NE(after[0].find("is a temporary file left by an interrupted pic; remove it"),
            std::string::npos)
      << after[0];
}

TEST(DiskCheck, ALinkBesideTheFileTheProgramReadsIsHarmless) {
  ScratchDir dir;
  write_good_disk(dir);
  // A lower-case link and folder sit beside the real CAT and FOX; because the regular files exist,
  // neither is reported.
  std::filesystem::create_symlink("nowhere", dir / "cat");
  std::filesystem::create_directory(dir / "fox");
  const pic::CheckResult result = pic::check_disk(dir.path());
  EXPECT_TRUE(result.problems.empty()) << testing::PrintToString(result.problems);
}

TEST(DiskCheck, AnUnreadableFileIsNamed) {
  ScratchDir dir;
  write_good_disk(dir);
  // Mode 0 denies reading to anyone but root.
  ASSERT_EQ(::chmod((dir / "CAT").c_str(), 0), 0);
  const auto check = [&] {
    const pic::CheckResult result = pic::check_disk(dir.path());
    const bool named = result.problems.size() == 1 &&
                       result.problems[0].find(
                           "CAT: cannot open for reading (Permission denied); "
                           "the program would take it for missing") != std::string::npos;
    // On a mismatch the problems are printed, so even the child below, judged only by exit code,
    // shows what it found.
    if (!named) std::fprintf(stderr, "%s\n", testing::PrintToString(result.problems).c_str());
    return named;
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(check());
    return;
  }
  // Root reads any file: the check is made by a child that gives root up.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EXIT(
      {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
        std::_Exit(check() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(DiskCheck, CommandReportsEveryProblemAndFails) {
  ScratchDir dir;
  write_good_disk(dir);
  std::filesystem::remove(dir / "CAT");
  std::filesystem::remove(dir / "WORDPAL");
  const pic_test::PicRun result = pic_test::run({"check", dir.path().string()});
  EXPECT_EQ(result.status, 1);
  // The command prefixes each problem with "pic check: ", ends with the count, and exits 1.
  EXPECT_NE(result.err.find("pic check: CAT: missing"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("pic check: WORDPAL: missing"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("2 problems"), std::string::npos) << result.err;
}

}  // namespace
