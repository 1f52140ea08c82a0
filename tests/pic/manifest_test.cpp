// The manifest that the build reads, the disk that pic check expects and the
// program's own word list must name the same files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "state/program_state.h"
#include "disk_layout.h"
#include "vocabulary.h"

namespace {

TEST(Manifest, ListsEveryDiskFileWithItsScreenAndFrames) {
  std::ifstream in(std::string(WORDPAL_SOURCE_DIR) + "/data/art/pictures.txt");
  ASSERT_TRUE(in);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string field; fields >> field;) row.push_back(field);
    if (!row.empty()) rows.push_back(row);
  }
  const auto& disk = pic::disk_files();
  ASSERT_EQ(rows.size(), disk.size());
  for (const pic::DiskFile& file : disk) {
    SCOPED_TRACE(file.dos_name);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& r) { return r[0] == file.dos_name; });
    ASSERT_NE(row, rows.end());
    ASSERT_EQ(row->size(), 4u);
    EXPECT_EQ((*row)[2], pic::screen_name(file.screen));
    if (file.kind == pic::FileKind::PackedLogo) {
      EXPECT_EQ((*row)[3], "packed");
    } else if (file.exact_frames == 3) {
      EXPECT_EQ((*row)[1], "words/" + [&] {
        std::string lower = file.label;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
      }() + ".png");
      EXPECT_EQ((*row)[3], "3");
    }
  }
}

TEST(Manifest, WordFilesAreTheProgramsWordsUnderDosNames) {
  const wordpal::Vocabulary words = wordpal::built_in_vocabulary();
  ASSERT_EQ(pic::disk_words().size(), words.words.size());
  for (std::size_t w = 0; w < words.words.size(); ++w) {
    EXPECT_EQ(pic::disk_words()[w], words.words[w].word);
  }
  EXPECT_EQ(pic::dos_name("flashlight"), "FLASHLIG");
  EXPECT_EQ(pic::dos_name("astronaut"), "ASTRONAU");
  EXPECT_EQ(pic::dos_name("TV"), "TV");
  EXPECT_EQ(pic::dos_name("Indian"), "INDIAN");
}

// The menu pictures' rooms follow from where the program draws them.
TEST(Manifest, MenuPicturesHaveTheRoomTheMenuGivesThem) {
  const struct {
    const char* name;
    int width, height;
    const char* where;
  } rooms[] = {
      {"TITLE.PIC", 280, 53, "its place at (40, 11), above the first menu text at y 64"},
      {"ARROW.PIC", 48, 37, "its places at x 272, y 56 to 163 (screen edge 320, bottom 200)"},
      {"SALIDA.PIC", 284, 32, "its place at (36, 168) (screen bottom 200)"},
  };
  const auto& disk = pic::disk_files();
  for (const auto& room : rooms) {
    SCOPED_TRACE(room.name);
    const auto file = std::find_if(disk.begin(), disk.end(),
                                   [&](const auto& f) { return f.dos_name == room.name; });
    ASSERT_NE(file, disk.end());
    ASSERT_EQ(file->rooms.size(), 1u);
    EXPECT_EQ(file->rooms[0].max_width, room.width);
    EXPECT_EQ(file->rooms[0].max_height, room.height);
    EXPECT_EQ(file->rooms[0].where, room.where);
  }
}

// pic check must refuse every file the program would cut short: each file's
// limit is the buffer the program reads it into.
TEST(Manifest, EachFileIsHeldToTheBufferTheProgramReadsItInto) {
  const wordpal::ProgramState state;
  const std::pair<const char*, std::size_t> buffers[] = {
      {"ARROW.PIC", state.arrow_picture.size()},
      {"SALIDA.PIC", state.exit_picture.size()},
      {"TITLE.PIC", state.title_picture.size()},
      {"CAT", state.word_picture.size()},
      {"WORDPAL", 16006},   // the title screen's own buffer
      {"LOGO.DAT", 9500}};  // the most of the logo the program reads
  for (const auto& [name, size] : buffers) {
    SCOPED_TRACE(name);
    const auto& disk = pic::disk_files();
    // Named, not captured: clang before 16 (clang-tidy's) cannot capture a
    // structured binding.
    const std::string wanted = name;
    const auto file =
        std::find_if(disk.begin(), disk.end(), [&](const auto& f) { return f.dos_name == wanted; });
    ASSERT_NE(file, disk.end());
    EXPECT_EQ(static_cast<std::size_t>(file->max_bytes), size);
  }
  EXPECT_EQ(wordpal::kTitleImageBytes, 16006);
  EXPECT_EQ(wordpal::LOGO_READ_LIMIT, 9500);
}

}  // namespace
