// DOS file names and the disks behind the drives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "disk.h"

namespace wordpal::pc {
namespace {

// The cases show the rule: letters are upper-cased, a base longer than eight is cut to eight and
// an extension to three ("FlashLight.Pictures" gives FLASHLIG.PIC), and a trailing dot is dropped.
// No name is given for an empty base, a second dot, a path or drive part, a wildcard, a space or a
// control character.
TEST(DosFileName, NamesAsDosWouldLookThemUp) {
  struct Case {
    const char* name;
    const char* dos;
  };  // dos null: nothing
  const Case cases[] = {
      {"arrow.pic", "ARROW.PIC"},
      {"flashlight", "FLASHLIG"},
      {"astronaut", "ASTRONAU"},
      {"TV", "TV"},
      {"Indian", "INDIAN"},
      {"wordpal", "WORDPAL"},
      {"logo.dat", "LOGO.DAT"},
      {"FlashLight.Pictures", "FLASHLIG.PIC"},
      {"salida.", "SALIDA"},
      {"a", "A"},
      {"", nullptr},
      {".pic", nullptr},
      {".", nullptr},
      {"..", nullptr},
      {"../arrow.pic", nullptr},
      {"a..b", nullptr},
      {"dir/arrow.pic", nullptr},
      {"dir\\arrow.pic", nullptr},
      {"c:arrow.pic", nullptr},
      {"A:", nullptr},
      {"arr\tow", nullptr},
      {"arrow\npic", nullptr},
      {"a.b.c", nullptr},
      {"*.pic", nullptr},
      {"arrow?", nullptr},
      {"two words", nullptr},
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
  // The length of 3 is given explicitly, so the NUL is inside the name and must reject it rather
  // than end it at "a".
  EXPECT_FALSE(dos_file_name(std::string_view("a\0b", 3)));
}

// Reads three bytes at a time, so every file longer than three bytes takes several reads. It stops
// at the first read that fails or returns 0; "arrow bytes" (11 bytes) comes back as 3, 3, 3 and 2
// bytes, then 0.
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
  // Each test gets its own folder under the temp directory, named from the gtest random seed and
  // the test name. remove_all first, so a leftover from an earlier run cannot be seen. root_ also
  // holds files meant to lie outside the drive folder.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("wordpal-disk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "drive");
    drive_ = root_ / "drive";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Binary mode, replacing any file already there; an empty string leaves an empty file.
  void put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::filesystem::path root_, drive_;
};

// Host names match whatever their case, so "FlashLig" answers to FLASHLIG, the name dos_file_name
// gives for "flashlight". "ARROW" is refused because name and extension must both match ARROW.PIC.
TEST_F(DirectoryDisk, FindsFilesByTheirDosNameInAnyCase) {
  put(drive_ / "FlashLig", "torch");
  put(drive_ / "arrow.pic", "arrow bytes");
  put(drive_ / "TV", "");
  const auto disk = directory_disk(drive_);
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

// A host name that is not already 8.3 is not shortened to meet the request: "flashlight" does not
// answer to FLASHLIG, nor "arrow.pict" to ARROW.PIC.
TEST_F(DirectoryDisk, AHostFileWithALongNameIsNotADosFile) {
  put(drive_ / "flashlight", "long name");
  put(drive_ / "arrow.pict", "long extension");
  const auto disk = directory_disk(drive_);
  EXPECT_FALSE(disk->open("FLASHLIG"));
  EXPECT_FALSE(disk->open("ARROW.PIC"));
}

// A folder, a symlink (even to a regular file) and a file beside the drive folder are all refused.
TEST_F(DirectoryDisk, SeesOnlyRegularFilesInsideTheDirectory) {
  std::filesystem::create_directory(drive_ / "PICS");
  put(drive_ / "PICS" / "ARROW.PIC", "inside a subdirectory");
  put(root_ / "SECRET", "outside the drive");
  std::filesystem::create_symlink(root_ / "SECRET", drive_ / "LINK");
  const auto disk = directory_disk(drive_);
  EXPECT_FALSE(disk->open("PICS"));
  EXPECT_FALSE(disk->open("LINK"));
  EXPECT_FALSE(disk->open("SECRET"));
  // Even a name that would be a path is only ever compared, never followed.
  EXPECT_FALSE(disk->open("../SECRET"));
  EXPECT_FALSE(disk->open("PICS/ARROW.PIC"));
}

// The listing is kept, yet a file added, renamed or removed since it was
// made is seen as it is now.
TEST_F(DirectoryDisk, TheKeptListingFollowsTheFolder) {
  put(drive_ / "arrow.pic", "arrow");
  const auto disk = directory_disk(drive_);
  ASSERT_TRUE(disk->open("ARROW.PIC"));
  EXPECT_FALSE(disk->open("TV"));
  // Added after directory_disk was made, yet found on the next open.
  put(drive_ / "TV", "added later");
  auto file = disk->open("TV");
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), "added later");
  // Only the case changes, so the same DOS name must still reach it.
  std::filesystem::rename(drive_ / "arrow.pic", drive_ / "Arrow.Pic");
  file = disk->open("ARROW.PIC");
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), "arrow");
  std::filesystem::remove(drive_ / "Arrow.Pic");
  EXPECT_FALSE(disk->open("ARROW.PIC"));
}

// What is there under a picture's name but cannot be used is not found, as
// if missing, and is told once, naming it.
TEST_F(DirectoryDisk, WhatCannotBeUsedIsToldOnceAndNotFound) {
  put(root_ / "outside", "outside");
  // The link points outside the drive folder, at a regular file.
  std::filesystem::create_symlink(root_ / "outside", drive_ / "ARROW.PIC");
  std::filesystem::create_directory(drive_ / "TITLE.PIC");
  // mkfifo makes a named pipe, which is neither link, folder nor regular file, giving the third
  // kind of refusal.
  ASSERT_EQ(mkfifo((drive_ / "WORDPAL").c_str(), 0644), 0);
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"ARROW.PIC", "the picture file " + (drive_ / "ARROW.PIC").string() +
                        " is a link, and links are not followed"},
      {"TITLE.PIC",
       "the picture file " + (drive_ / "TITLE.PIC").string() + " is a folder, not a file"},
      {"WORDPAL", "the picture file " + (drive_ / "WORDPAL").string() + " is not a plain file"},
  };
  std::vector<std::string> told;
  // The callback is how the disk tells; told keeps every line in order.
  const auto disk =
      directory_disk(drive_, [&told](const std::string& line) { told.push_back(line); });
  for (const auto& c : cases) {
    EXPECT_FALSE(disk->open(c.name)) << c.name;
    // The second open of the same name must not add a line, which the final count checks.
    EXPECT_FALSE(disk->open(c.name)) << c.name;
    ASSERT_FALSE(told.empty()) << c.name;
    EXPECT_EQ(told.back(), c.line);
  }
  // Three names, each opened twice, give exactly three lines.
  EXPECT_EQ(told.size(), std::size(cases));
}

TEST_F(DirectoryDisk, AFileThatCannotBeReadIsToldOnceAndNotFound) {
  put(drive_ / "FlashLig", "torch");
  // With no permission bits set, a non-root process cannot open the file for reading.
  std::filesystem::permissions(drive_ / "FlashLig", std::filesystem::perms::none);
  const std::string expected =
      "cannot read the picture file " + (drive_ / "FlashLig").string() + ": Permission denied";
  const auto check = [&] {
    std::vector<std::string> told;
    const auto disk =
        directory_disk(drive_, [&told](const std::string& line) { told.push_back(line); });
    // The || opens a second time only when the first open fails, as it should here, so the "told
    // once" rule is tested too.
    const bool found = disk->open("FLASHLIG") || disk->open("FLASHLIG");
    if (found || told != std::vector<std::string>{expected}) {
      std::fprintf(stderr, "found: %d, told %zu: %s\n", found, told.size(),
                   told.empty() ? "" : told[0].c_str());
      return false;
    }
    return true;
  };
  // For root, permissions none does not stop reading, so the check would see the file.
  if (geteuid() != 0) {
    EXPECT_TRUE(check());
    return;
  }
  // Root reads any file: the look is taken by a child that gives root up.
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(2);
        std::_Exit(check() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(DirectoryDisk, AMissingDirectoryFindsNothing) {
  // The drive folder was never made; open still just finds nothing.
  EXPECT_FALSE(directory_disk(root_ / "no such drive")->open("ARROW.PIC"));
}

// Entries are looked up by DOS name: "arrow.pic" answers to ARROW.PIC, while FLASHLIGHT is not an
// 8.3 name and finds nothing. read_all reads the ten bytes as 3, 3, 3 and 1.
TEST(MemoryDisk, FindsItsFilesByDosNameAndReadsThemInPieces) {
  const std::string word = "0123456789";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(word.data()), word.size());
  const auto disk =
      memory_disk({{"FLASHLIG", bytes}, {"arrow.pic", bytes.first(4)}, {"flashlight", bytes}});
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
