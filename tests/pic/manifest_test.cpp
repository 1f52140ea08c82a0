// The manifest that the build reads, the disk that pic check expects and the
// program's own word list must name the same files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "disk_layout.h"
#include "vocab/vocabulary.h"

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
  ASSERT_EQ(pic::disk_words().size(), wordpal::word_names.size());
  for (std::size_t w = 0; w < wordpal::word_names.size(); ++w) {
    EXPECT_EQ(pic::disk_words()[w], wordpal::word_names[w]);
  }
  EXPECT_EQ(pic::dos_name("flashlight"), "FLASHLIG");
  EXPECT_EQ(pic::dos_name("astronaut"), "ASTRONAU");
  EXPECT_EQ(pic::dos_name("TV"), "TV");
  EXPECT_EQ(pic::dos_name("Indian"), "INDIAN");
}

}  // namespace
