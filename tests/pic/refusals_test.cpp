// What pic refuses to do, and what it cleans up: an output that is one of
// its own inputs, a picture larger than the buffer the program reads it
// into, a PNG pixel beyond its palette, and the temporary file of a write
// cut short by a signal.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "file_io.h"
#include "kit/folder.h"
#include "logo_codec.h"
#include "pic_error.h"
#include "pic_fixtures.h"
#include "picture_file.h"
#include "png_io.h"

namespace {

namespace fs = std::filesystem;
using pic_test::run;
using pic_test::ScratchDir;

using wordpal::test::names_in;

// Each command asked to write over a file it reads, by the same name or by
// another name for the same file (a hard link), is refused before anything
// is written, and the file is left as it was.
TEST(Refusals, AnOutputThatIsOneOfTheInputs) {
  ScratchDir dir;
  pic::write_png(dir / "menu.png", pic::to_colours(pic_test::pattern(48, 23), pic::Screen::Menu));
  pic::write_png(dir / "logo.png", pic::to_colours(pic_test::pattern(64, 40), pic::Screen::Logo));
  pic::write_bytes(dir / "ARROW.PIC", pic::encode_picture(pic_test::pattern(48, 23), 1, "arrow"));
  pic::write_bytes(dir / "LOGO.DAT", pic::pack_logo(pic_test::pattern(64, 40), "logo"));
  fs::create_hard_link(dir / "menu.png", dir / "same-menu.png");
  fs::create_hard_link(dir / "ARROW.PIC", dir / "arrow-too");

  struct Case {
    std::vector<std::string> args;
    std::string output;
  };
  const Case cases[] = {
      {{"encode", "--screen", "menu", "--frames", "1", dir / "menu.png", dir / "menu.png"},
       dir / "menu.png"},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "menu.png", dir / "same-menu.png"},
       dir / "same-menu.png"},
      {{"decode", "--screen", "menu", dir / "ARROW.PIC", dir / "ARROW.PIC"}, dir / "ARROW.PIC"},
      {{"decode", "--screen", "menu", dir / "ARROW.PIC", dir / "arrow-too"}, dir / "arrow-too"},
      {{"pack-logo", dir / "logo.png", dir / "logo.png"}, dir / "logo.png"},
      {{"unpack-logo", dir / "LOGO.DAT", dir / "LOGO.DAT"}, dir / "LOGO.DAT"},
      {{"embed", dir / "ARROW.PIC", dir / "ARROW.PIC"}, dir / "ARROW.PIC"},
      {{"embed", dir / "arrow-too", dir / "LOGO.DAT", dir / "ARROW.PIC"}, dir / "arrow-too"},
      {{"sheet", dir.path().string(), dir / "ARROW.PIC"}, dir / "ARROW.PIC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto before = pic_test::read_file(c.output);
    const pic_test::PicRun result = run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.output + ": the output is the input file"), std::string::npos)
        << result.err;
    EXPECT_EQ(pic_test::read_file(c.output), before);
  }
  // A file of the folder that is no picture of the disk is no input of sheet.
  pic::write_bytes(dir / "sheet.png", {});
  const pic_test::PicRun sheet = run({"sheet", dir.path().string(), dir / "sheet.png"});
  EXPECT_EQ(sheet.status, 0) << sheet.err;
}

// A picture larger than the buffer its screen reads it into loses its tail
// in the program: encode refuses it, and --force writes it with a warning.
// The buffer is the output's own when it names a picture of the disk.
TEST(Refusals, APictureLargerThanItsBuffer) {
  ScratchDir dir;
  pic::write_png(dir / "strip.png",
                 pic::to_colours(pic_test::pattern(312, 64), pic::Screen::Activity));
  pic::write_png(dir / "menu.png", pic::to_colours(pic_test::pattern(48, 40), pic::Screen::Menu));
  struct Case {
    std::vector<std::string> args;
    std::string output;
    int status;
    std::string message;  // on standard error
    std::size_t bytes;    // written, or 0 for none
  };
  const std::string activity =
      "3 frames of 104x64 take 5010 bytes, more than the 4932-byte buffer "
      "the activity screen's pictures are read into; the program reads only the first 4932";
  const Case cases[] = {
      {{"encode", "--screen", "activity", "--frames", "3", dir / "strip.png", dir / "picture"},
       dir / "picture",
       1,
       activity + " (--force writes it anyway)",
       0},
      {{"encode", "--screen", "activity", "--frames", "3", "--force", dir / "strip.png",
        dir / "picture"},
       dir / "picture",
       0,
       "pic encode: warning: " + dir / "strip.png" + ": " + activity + "; written anyway (--force)",
       5010},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "menu.png", dir / "arrow.pic"},
       dir / "arrow.pic",
       1,
       "1 frame of 48x40 take 486 bytes, more than ARROW.PIC's 282-byte buffer",
       0},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "menu.png", dir / "TITLE.PIC"},
       dir / "TITLE.PIC",
       0,
       "",
       486},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "menu.png", dir / "banner"},
       dir / "banner",
       0,
       "",
       486},
      {{"decode", "--screen", "menu", "--force", dir / "TITLE.PIC", dir / "back.png"},
       dir / "back.png",
       2,
       "--force is for encode only",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    fs::remove(c.output);
    const pic_test::PicRun result = run(c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.message.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(fs::exists(c.output) ? fs::file_size(c.output) : 0u, c.bytes);
  }
}

// A minimal palette PNG: 8 bits an index, stored without compression.
std::vector<uint8_t> palette_png(int width, int height, const std::vector<uint32_t>& palette,
                                 const std::vector<uint8_t>& indices) {
  auto crc = [](const std::vector<uint8_t>& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
  };
  auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
  };
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    be32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    be32(png, crc(body));
  };
  std::vector<uint8_t> header;
  be32(header, static_cast<uint32_t>(width));
  be32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});
  chunk("IHDR", header);
  std::vector<uint8_t> colours;
  for (uint32_t rgb : palette)
    colours.insert(colours.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
  chunk("PLTE", colours);
  std::vector<uint8_t> raw;  // each row: filter 0, then its indices
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
  }
  std::vector<uint8_t> zlib = {0x78,
                               0x01,
                               0x01,
                               uint8_t(raw.size()),
                               uint8_t(raw.size() >> 8),
                               uint8_t(~raw.size()),
                               uint8_t(~raw.size() >> 8)};
  zlib.insert(zlib.end(), raw.begin(), raw.end());
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  be32(zlib, (b << 16) | a);
  chunk("IDAT", zlib);
  chunk("IEND", {});
  return png;
}

TEST(Refusals, APixelBeyondThePalette) {
  const pic::Palette menu = pic::screen_colours(pic::Screen::Menu);
  const std::vector<uint32_t> palette(menu.begin(), menu.end());
  // Within the palette, every pixel is its entry's colour.
  const std::vector<uint8_t> good = {0, 1, 2, 3, 3, 2, 1, 0};
  const pic::ColourImage image = pic::decode_png(palette_png(4, 2, palette, good), "good.png");
  for (std::size_t i = 0; i < good.size(); ++i)
    EXPECT_EQ(image.argb[i], 0xFF000000u | palette[good[i]]) << i;

  struct Case {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    std::string message;
  };
  const Case cases[] = {
      {{palette[0], palette[1]},
       {0, 1, 0, 1, 1, 3, 0, 0},
       "pixel (1, 1) has palette index 3, beyond the PNG's palette of 2 colours"},
      {{palette[2]},
       {0, 0, 0, 0, 0, 0, 0, 255},
       "pixel (3, 1) has palette index 255, beyond the PNG's palette of 1 colour"},
      // A palette whose own colours are those the padding would start with.
      {{0x010203, 0x010204, 0x010205},
       {0, 1, 2, 4, 0, 0, 0, 0},
       "pixel (3, 0) has palette index 4, beyond the PNG's palette of 3 colours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      pic::decode_png(palette_png(4, 2, c.palette, c.indices), "odd.png");
      ADD_FAILURE() << "accepted";
    } catch (const pic::PicError& e) {
      EXPECT_EQ(std::string(e.what()), "odd.png: " + c.message);
    }
  }
}

// A write cut short by SIGINT, SIGTERM or SIGHUP leaves the old file and no
// temporary one, and the process ends by that signal; an ignored signal
// stays ignored and the write completes.
TEST(Refusals, ASignalDuringAWriteLeavesNoTemporaryFile) {
  struct Case {
    int signal_number;
    bool ignored;
  };
  const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
  const std::vector<uint8_t> old_bytes = {'o', 'l', 'd'};
  const std::vector<uint8_t> new_bytes(16006, 0x5A);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal_number)) + (c.ignored ? ", ignored" : ""));
    ScratchDir dir;
    pic::write_bytes(dir / "out", old_bytes);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.ignored) ::signal(c.signal_number, SIG_IGN);
      pic::remove_temporary_file_on_signals();
      // The signal comes when half the file is written.
      bool sent = false;
      const pic::WriteCall interrupted = [&](int fd, const void* data,
                                             std::size_t size) -> ssize_t {
        if (!sent) {
          sent = true;
          const ssize_t n = ::write(fd, data, size / 2);
          ::raise(c.signal_number);
          return n;
        }
        return ::write(fd, data, size);
      };
      try {
        pic::write_bytes(dir / "out", new_bytes, interrupted);
      } catch (...) {
        std::_Exit(2);
      }
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out"});
    if (c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_EQ(pic_test::read_file(dir / "out"), new_bytes);
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << status;
      EXPECT_EQ(pic_test::read_file(dir / "out"), old_bytes);
    }
  }
}

}  // namespace
