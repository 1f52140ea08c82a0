// wordpal-pic pack-picture: a teacher's drawing and photo become pictures the
// reader takes, with previews kept out of pictures/; its usage; and the farm
// pack made that way reads whole.

#include <gtest/gtest.h>

#include <fstream>

#include "pack_fixtures.h"
#include "photo_decode.h"
#include "photo_fixtures.h"
#include "pic_fixtures.h"
#include "png_io.h"

namespace {

using pic_test::run;
using pic_test::ScratchDir;

// Takes a path string and creates its parent folders first, so targets under farm/pictures work
// before the folder exists.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(PackPictureCommand, DrawingsAndPhotosMakeAPackThatChecks) {
  ScratchDir scratch;
  // Only pack.tsv is written by hand; every picture of the pack is made by the command below.
  write_file(
      scratch / "farm/pack.tsv",
      pack_test::bytes_of(pack_test::kHeader + pack_test::row("cow") + pack_test::row("hen") +
                          pack_test::row("pig") + pack_test::row("dog")));
  // Inputs of differing sizes, shapes and formats, both PNG and JPEG, each of which must come out
  // at the pack's picture size.
  write_file(scratch / "cow.png", pic_test::png_of(pic_test::disc(300, 0xFF8B4513)));
  write_file(scratch / "hen.jpg", pic_test::jpeg_of(pic_test::filled(640, 480, 0xFFEEEEEE)));
  write_file(scratch / "pig.jpeg", pic_test::jpeg_of(pic_test::disc(90, 0xFFFF99AA)));
  write_file(scratch / "dog.png", pic_test::png_of(pic_test::filled(30, 60, 0xFF00AA00)));
  struct Case {
    const char* in;
    const char* move;  // nullptr: the default, sway
    int width;
  };
  // A moving picture has three frames, 312 = 3 x 104 wide. "none" gives a single 104-wide still,
  // and every picture is 63 high.
  const Case cases[] = {{"cow.png", nullptr, 312},
                        {"hen.jpg", "hop", 312},
                        {"pig.jpeg", "none", 104},
                        {"dog.png", "grow", 312}};
  for (const Case& c : cases) {
    const std::string id = std::filesystem::path(c.in).stem().string();
    std::vector<std::string> args = {"pack-picture", scratch / c.in,
                                     scratch / ("farm/pictures/" + id + ".png")};
    // Without --move the command uses its default movement, sway.
    if (c.move) args.insert(args.end(), {"--move", c.move});
    const auto made = run(args);
    ASSERT_EQ(made.status, 0) << c.in << ": " << made.err;
    // For a target in pictures/, the preview goes to a sibling previews/ folder and the output
    // names it.
    EXPECT_NE(made.out.find("previews/" + id + "-preview.png"), std::string::npos) << made.out;
    const pic::ColourImage picture = pic::read_png(scratch / ("farm/pictures/" + id + ".png"));
    EXPECT_EQ(picture.width, c.width) << c.in;
    EXPECT_EQ(picture.height, 63) << c.in;
    const pic::ColourImage preview = pic::decode_photo(
        pic_test::read_file(scratch / ("farm/previews/" + id + "-preview.png")), "preview");
    // The preview is 530 wide per frame plus 10: a still gives 540 and three frames give 1600.
    EXPECT_EQ(preview.width, 10 + c.width / 104 * 530) << c.in;
  }
  // The pack made wholly by the command passes pack-check with all four words.
  const auto checked = run({"pack-check", scratch / "farm"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find("4 words"), std::string::npos) << checked.out;

  // Anywhere but a pictures/ folder, the preview goes beside the picture.
  const auto loose = run({"pack-picture", scratch / "cow.png", scratch / "out/big-cow.png"});
  EXPECT_EQ(loose.status, 0) << loose.err;
  // The preview is the target's stem with "-preview.png", in the target's own folder.
  EXPECT_TRUE(std::filesystem::exists(scratch / "out/big-cow-preview.png"));
}

TEST(PackPictureCommand, Refusals) {
  ScratchDir scratch;
  write_file(scratch / "cow.png", pic_test::png_of(pic_test::disc(50, 0xFF8B4513)));
  write_file(scratch / "notes.txt", pack_test::bytes_of("a cow"));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // Usage errors exit 2 and refused files or values exit 1. Each message must appear in stderr;
  // the empty message for the case naming itself matches any output, so only its status is
  // checked.
  const Case cases[] = {
      {{"pack-picture", scratch / "cow.png"}, 2, "pack-picture takes 2 file arguments"},
      {{"pack-picture", scratch / "cow.png", scratch / "c.png", "--move", "spin"},
       2,
       "unknown movement 'spin' (none, sway, bob, hop, grow, slide)"},
      {{"pack-picture", scratch / "cow.png", scratch / "c.png", "--move"},
       2,
       "--move needs a value"},
      {{"pack-zip", scratch / "a", scratch / "b", "--move", "hop"},
       2,
       "--move is for pack-picture"},
      {{"pack-picture", scratch / "cow.png", scratch / "cow.jpg"}, 1, "a pack's picture is a .png"},
      {{"pack-picture", scratch / "cow.png", scratch / "cow.png"}, 1, ""},  // itself
      {{"pack-picture", scratch / "notes.txt", scratch / "c.png"}, 1, "neither a PNG nor a JPEG"},
      {{"pack-picture", scratch / "none.png", scratch / "c.png"}, 1, "none.png"},
      {{"colour-classes", "ff0000", "#fff"}, 1, "'#fff' is not a colour"},
  };
  for (const Case& c : cases) {
    const auto got = run(c.args);
    EXPECT_EQ(got.status, c.status) << c.args[0] << " " << c.message << ": " << got.err;
    EXPECT_NE(got.err.find(c.message), std::string::npos) << got.err;
  }
  // No refused run wrote c.png, and cow.png is unchanged, including by the run that named it as
  // its own output.
  EXPECT_FALSE(std::filesystem::exists(scratch / "c.png"));
  EXPECT_EQ(pic_test::read_file(scratch / "cow.png"),
            pic_test::png_of(pic_test::disc(50, 0xFF8B4513)));
}

TEST(PackPictureCommand, TheFarmPackReadsWhole) {
  // The farm pack kept in the source tree must check cleanly and print its id, name and language.
  const auto checked = run({"pack-check", std::string(WORDPAL_SOURCE_DIR) + "/data/packs/farm"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find("pack farm \"On the farm\" (en)"), std::string::npos) << checked.out;
}

TEST(PackPictureCommand, ColourClassesForTheDrawingScripts) {
  const auto got = run({"colour-classes", "000000", "#ffd700", "00AA00", "ff0000"});
  EXPECT_EQ(got.status, 0) << got.err;
  // Colours are taken with or without '#' and in either case, and printed back in upper case
  // without '#', each beside its class name.
  EXPECT_EQ(got.out, "000000 black\nFFD700 brown\n00AA00 green\nFF0000 red\n");
}

}  // namespace
