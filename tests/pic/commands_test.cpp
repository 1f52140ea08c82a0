// The pic command line: bad input gets a clear message and a non-zero exit.

#include <gtest/gtest.h>

#include "file_io.h"
#include "pic_fixtures.h"
#include "picture_file.h"
#include "png_io.h"

namespace {

using pic_test::run;
using pic_test::ScratchDir;

TEST(Commands, BadInputIsRefusedWithAMessage) {
  ScratchDir dir;
  // word.png is a 312x63 picture in the activity screen's colours, used where a valid image is
  // needed and to provoke colour and width faults.
  const pic::PixelImage word = pic_test::pattern(312, 63);
  pic::write_png(dir / "word.png", pic::to_colours(word, pic::Screen::Activity));
  pic::ColourImage stray = pic::to_colours(pic_test::pattern(8, 4), pic::Screen::Menu);
  // Index 2 * 8 + 5 is pixel (5, 2) of the 8-wide image, set to a colour no menu colour matches.
  stray.argb[2 * 8 + 5] = 0xFF123456;
  pic::write_png(dir / "stray.png", stray);
  // odd.png is 30 wide, not a multiple of 4; huge.png is 324 wide, past the 320-pixel screen.
  pic::write_png(dir / "odd.png", pic::to_colours(pic_test::pattern(30, 4), pic::Screen::Menu));
  pic::write_png(dir / "huge.png", pic::to_colours(pic_test::pattern(324, 4), pic::Screen::Logo));
  pic::write_bytes(dir / "text.png", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
  auto file = pic::encode_picture(word, 3, "word");
  // Cutting 10 bytes leaves 4922, the size the truncation message must report, so the full file is
  // 4932 bytes.
  file.resize(file.size() - 10);
  pic::write_bytes(dir / "cut", file);
  pic::write_bytes(dir / "empty", {});

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 2 marks a malformed command line and 1 a file whose content or reading fails; each
  // message is matched as a substring of stderr.
  const Case cases[] = {
      {{}, 2, "no command given"},
      {{"paint"}, 2, "unknown command 'paint'"},
      {{"encode", "--screen", "activity", dir / "word.png", dir / "out"}, 2, "needs --frames"},
      {{"encode", "--frames", "3", dir / "word.png", dir / "out"}, 2, "needs --screen"},
      {{"encode", "--screen", "desk", "--frames", "3", dir / "word.png", dir / "out"},
       2,
       "unknown screen 'desk'"},
      {{"encode", "--screen", "menu", "--frames", "x3", dir / "word.png", dir / "out"},
       2,
       "--frames wants a number"},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "word.png"},
       2,
       "takes 2 file arguments, not 1"},
      {{"decode", "--screen", "menu", dir / "cut", dir / "out.png", "--quick"},
       2,
       "unknown option --quick"},
      {{"check"}, 2, "takes 1 file argument"},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "nothing.png", dir / "out"},
       1,
       "nothing.png: cannot open"},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "text.png", dir / "out"},
       1,
       "text.png: not a PNG file"},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "stray.png", dir / "out"},
       1,
       "stray.png: pixel (5, 2) has colour 123456, not one of the menu screen's colours 0000AA 00AA00 AA0000 AA5500"},
      {{"encode", "--screen", "menu", "--frames", "3", dir / "word.png", dir / "out"},
       1,
       "pixel (0, 0) has colour 000000"},
      {{"encode", "--screen", "activity", "--frames", "5", dir / "word.png", dir / "out"},
       1,
       "width 312 does not divide into 5 frames"},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "odd.png", dir / "out"},
       1,
       "frame width 30 is not a multiple of 4"},
      {{"pack-logo", dir / "huge.png", dir / "out"}, 1, "324x4 does not fit on the 320x200 screen"},
      {{"decode", "--screen", "activity", dir / "cut", dir / "out.png"},
       1,
       "truncated picture file: 4922 bytes"},
      {{"decode", "--screen", "activity", dir / "empty", dir / "out.png"},
       1,
       "truncated picture file: 0 bytes"},
      {{"unpack-logo", dir / "cut", dir / "out.png"}, 1, "not a drawable frame"},
      {{"check", dir / "nowhere"}, 1, "cannot read the directory"},
      {{"decode", "--screen", "activity", dir / "word.png", dir / "out.png"},
       1,
       "is not a positive multiple of 4"},
  };
  // Every case must also leave no file at dir/"out", so refused commands write no partial output
  // there.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const pic_test::PicRun result = run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  }
}

TEST(Commands, PackLogoThenUnpackGivesThePicture) {
  ScratchDir dir;
  const pic::ColourImage logo = pic::to_colours(pic_test::pattern(64, 40), pic::Screen::Logo);
  pic::write_png(dir / "logo.png", logo);
  const pic_test::PicRun packed = run({"pack-logo", dir / "logo.png", dir / "LOGO.DAT"});
  ASSERT_EQ(packed.status, 0) << packed.err;
  EXPECT_NE(packed.out.find("packed to"), std::string::npos);
  // Unpacking the packed logo must give back the exact ARGB pixels that were packed.
  ASSERT_EQ(run({"unpack-logo", dir / "LOGO.DAT", dir / "back.png"}).status, 0);
  EXPECT_EQ(pic::read_png(dir / "back.png").argb, logo.argb);
}

TEST(Commands, SheetShowsEveryFileAndNamesTheMissing) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "disk");
  // Only FOX is written, so every other expected file is missing; the sheet is still made and
  // status stays 0.
  pic::write_bytes(dir / "disk/FOX", pic::encode_picture(pic_test::pattern(312, 63), 3, "fox"));
  const pic_test::PicRun result = run({"sheet", dir / "disk", dir / "sheet.png"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("CAT: missing"), std::string::npos);
  // FOX is present, so stderr must not name it.
  EXPECT_EQ(result.err.find("FOX"), std::string::npos);
  // The sheet is larger than any picture pic reads: its width from the PNG's header.
  const std::vector<uint8_t> png = pic_test::read_file(dir / "sheet.png");
  ASSERT_GT(png.size(), 24u);
  // A PNG's width is the big-endian 32-bit value at bytes 16-19, after the 8-byte signature and
  // the IHDR chunk's length and type; it must be at least 3 * 2 * 312 = 1872.
  const uint32_t width = (uint32_t{png[16]} << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
  EXPECT_GE(width, 3u * 2 * 312);
}

TEST(Commands, EmbedListsFilesByUpperCaseName) {
  ScratchDir dir;
  pic::write_bytes(dir / "flashlig", std::vector<uint8_t>{0x00, 0x7F, 0xFF});
  ASSERT_EQ(run({"embed", dir / "out.cpp", dir / "flashlig"}).status, 0);
  const std::vector<uint8_t> bytes = pic_test::read_file(dir / "out.cpp");
  const std::string source(bytes.begin(), bytes.end());
  // The three bytes appear as escaped hex in a string literal, and the table entry uses the
  // upper-case name, the symbol kFile0 and length 3.
  EXPECT_NE(source.find("\"\\x00\\x7F\\xFF\""), std::string::npos) << source;
  EXPECT_NE(source.find("{\"FLASHLIG\", kFile0, 3}"), std::string::npos) << source;
}

}  // namespace
