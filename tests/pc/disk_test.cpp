// DOS file names and the disks behind the drives.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "disk.h"

namespace wordpal::pc {
namespace {

TEST(DosFileName, NamesAsDosWouldLookThemUp) {
  struct Case { const char* name; const char* dos; };  // dos null: nothing
  const Case cases[] = {
      {"arrow.pic", "ARROW.PIC"}, {"flashlight", "FLASHLIG"}, {"astronaut", "ASTRONAU"},
      {"TV", "TV"}, {"Indian", "INDIAN"}, {"wordpal", "WORDPAL"}, {"logo.dat", "LOGO.DAT"},
      {"FlashLight.Pictures", "FLASHLIG.PIC"}, {"salida.", "SALIDA"}, {"a", "A"},
      {"", nullptr}, {".pic", nullptr}, {".", nullptr}, {"..", nullptr},
      {"../arrow.pic", nullptr}, {"a..b", nullptr}, {"dir/arrow.pic", nullptr},
      {"dir\\arrow.pic", nullptr}, {"c:arrow.pic", nullptr}, {"A:", nullptr},
      {"arr\tow", nullptr}, {"arrow\npic", nullptr}, {"a.b.c", nullptr},
      {"*.pic", nullptr}, {"arrow?", nullptr}, {"two words", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = dos_file_name(c.name);
    if (c.dos) {
      ASSERT_TRUE(got) << '"' << c.name << '"';
      EXPECT_EQ(*got, c.dos) << '"' << c.name << '"';
    } else {
      EXPECT_FALSE(got) << '"' << c.name << "\" gave " << got.value_or("");
    }
  }
  EXPECT_FALSE(dos_file_name(std::string_view("a\0b", 3)));
}

std::string read_all(DiskFile& file) {
  std::string out;
  std::array<uint8_t, 3> chunk{};
  for (;;) {
    const auto n = file.read(chunk);
    if (!n || *n == 0) return out;
    out.append(reinterpret_cast<const char*>(chunk.data()), *n);
  }
}

class DirectoryDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("wordpal-disk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "drive");
    drive = root / "drive";
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::filesystem::path root, drive;
};

TEST_F(DirectoryDisk, FindsFilesByTheirDosNameInAnyCase) {
  put(drive / "FlashLig", "torch");
  put(drive / "arrow.pic", "arrow bytes");
  put(drive / "TV", "");
  const auto disk = directory_disk(drive);
  auto file = disk->open(*dos_file_name("flashlight"));
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), "torch");
  file = disk->open("ARROW.PIC");
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), "arrow bytes");
  file = disk->open("TV");
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), "");
  EXPECT_FALSE(disk->open("ARROW"));
  EXPECT_FALSE(disk->open("SALIDA.PIC"));
}

TEST_F(DirectoryDisk, AHostFileWithALongNameIsNotADosFile) {
  put(drive / "flashlight", "long name");
  put(drive / "arrow.pict", "long extension");
  const auto disk = directory_disk(drive);
  EXPECT_FALSE(disk->open("FLASHLIG"));
  EXPECT_FALSE(disk->open("ARROW.PIC"));
}

TEST_F(DirectoryDisk, SeesOnlyRegularFilesInsideTheDirectory) {
  std::filesystem::create_directory(drive / "PICS");
  put(drive / "PICS" / "ARROW.PIC", "inside a subdirectory");
  put(root / "SECRET", "outside the drive");
  std::filesystem::create_symlink(root / "SECRET", drive / "LINK");
  const auto disk = directory_disk(drive);
  EXPECT_FALSE(disk->open("PICS"));
  EXPECT_FALSE(disk->open("LINK"));
  EXPECT_FALSE(disk->open("SECRET"));
  // Even a name that would be a path is only ever compared, never followed.
  EXPECT_FALSE(disk->open("../SECRET"));
  EXPECT_FALSE(disk->open("PICS/ARROW.PIC"));
}

TEST_F(DirectoryDisk, AMissingDirectoryFindsNothing) {
  EXPECT_FALSE(directory_disk(root / "no such drive")->open("ARROW.PIC"));
}

TEST(MemoryDisk, FindsItsFilesByDosNameAndReadsThemInPieces) {
  const std::string word = "0123456789";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(word.data()), word.size());
  const auto disk = memory_disk({{"FLASHLIG", bytes}, {"arrow.pic", bytes.first(4)}, {"flashlight", bytes}});
  auto file = disk->open("FLASHLIG");
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), word);
  file = disk->open("ARROW.PIC");
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), "0123");
  EXPECT_FALSE(disk->open("FLASHLIGHT"));
  EXPECT_FALSE(disk->open("TV"));
}

}  // namespace
}  // namespace wordpal::pc
