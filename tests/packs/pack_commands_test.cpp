// wordpal-pic pack-check and pack-zip: the reader's list and status, and a
// .wordpack written only from a sound pack, atomically, outside its folder.

#include <gtest/gtest.h>

#include <fstream>

#include "pack_fixtures.h"
#include "pic_fixtures.h"

namespace {

using pic_test::run;
using pic_test::ScratchDir;

// Creates each file's parent folders from names like "pictures/cow.png". Files already in dir are
// overwritten or kept, never removed, so later calls add to a folder.
void write_folder(const std::filesystem::path& dir, const wordpal::PackFiles& files) {
  for (const auto& [name, data] : files) {
    const auto path = dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
  }
}

TEST(PackCommands, CheckTheEnglishPackAndItsZip) {
  ScratchDir scratch;
  const auto folder = run({"pack-check", pack_test::kEnglishPack});
  EXPECT_EQ(folder.status, 0) << folder.err;
  // pack-check on a folder prints the pack's id, name, language and its word and clip counts on
  // stdout.
  EXPECT_NE(folder.out.find("pack en \"Fifty English words\" (en), 50 words, 0 clips"),
            std::string::npos)
      << folder.out;

  const std::string zip = scratch / "en.wordpack";
  const auto zipped = run({"pack-zip", pack_test::kEnglishPack, zip});
  EXPECT_EQ(zipped.status, 0) << zipped.err;
  // The same command reads the .wordpack, so pack-check takes a zip as well as a folder.
  const auto checked = run({"pack-check", zip});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find("50 words"), std::string::npos);
}

TEST(PackCommands, ABrokenPackIsListedAndNotZipped) {
  ScratchDir scratch;
  wordpal::PackFiles files = pack_test::small_pack();
  files.erase("pictures/hen.png");
  files["pack.tsv"].insert(files["pack.tsv"].end(), {'c', 'a', 't', '\n'});
  // The hidden file must be ignored, which is why the count below is 2 and not 3.
  files[".hidden"] = {};  // a system's file: not part of the pack
  write_folder(scratch / "farm", files);

  const auto checked = run({"pack-check", scratch / "farm"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.err.find("pack.tsv line 12: the row has 1 fields but there are 5 columns"),
            std::string::npos)
      << checked.err;
  EXPECT_NE(checked.err.find("pictures/hen.png: it is missing"), std::string::npos);
  EXPECT_NE(checked.err.find(": 2 problems"), std::string::npos);

  const auto zipped = run({"pack-zip", scratch / "farm", scratch / "farm.wordpack"});
  EXPECT_EQ(zipped.status, 1);
  // A pack that fails the check leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(scratch / "farm.wordpack"));
}

TEST(PackCommands, ZipRefusesAnOutputInsideItsFolderAndUnsafeNames) {
  ScratchDir scratch;
  write_folder(scratch / "farm", pack_test::small_pack());
  // An output under the pack's own folder is refused before anything is written.
  const auto inside = run({"pack-zip", scratch / "farm", scratch / "farm/pictures/farm.wordpack"});
  EXPECT_EQ(inside.status, 1);
  EXPECT_NE(inside.err.find("outside the pack's folder"), std::string::npos) << inside.err;

  // Adds a file whose name holds ':' to the already written folder; the refusal names it and
  // writes no zip.
  write_folder(scratch / "farm", {{"notes/a:b.txt", {}}});
  const auto unsafe = run({"pack-zip", scratch / "farm", scratch / "farm.wordpack"});
  EXPECT_EQ(unsafe.status, 1);
  EXPECT_NE(unsafe.err.find("notes/a:b.txt"), std::string::npos) << unsafe.err;
  EXPECT_FALSE(std::filesystem::exists(scratch / "farm.wordpack"));
}

TEST(PackCommands, Usage) {
  // Status 2 means a wrong number of arguments; a path that cannot be read gives 1.
  EXPECT_EQ(run({"pack-check"}).status, 2);
  EXPECT_EQ(run({"pack-zip", "a"}).status, 2);
  EXPECT_EQ(run({"pack-check", "/nonexistent/pack"}).status, 1);
}

}  // namespace
