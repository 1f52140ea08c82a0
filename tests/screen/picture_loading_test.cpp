// load_picture's search over the default drive, A: and B: with directories
// as drives, and what a read leaves in the caller's buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/machine.h"
#include "screen/picture_loading.h"

namespace wordpal::test {
namespace {

namespace fs = std::filesystem;

// Three directories standing for drives C: (the starting one), A: and B:.
class Drives : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep separate runs and tests from sharing a directory.
    // remove_all clears anything left over from an earlier run.
    root_ = fs::temp_directory_path() /
            ("wordpal-drives-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* d : {"c", "a", "b"}) fs::create_directories(root_ / d);
  }
  void TearDown() override { fs::remove_all(root_); }

  void put(const char* drive, const std::string& name, const std::vector<uint8_t>& bytes) {
    // The file is written in binary mode, so its bytes reach the disk as given.
    std::ofstream out(root_ / drive / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  pc::PcSettings settings() const {
    pc::PcSettings s;
    s.drive_c = pc::directory_disk(root_ / "c");
    s.drive_a = pc::directory_disk(root_ / "a");
    s.drive_b = pc::directory_disk(root_ / "b");
    return s;
  }

  // The drive letters of the opens tried, in order, and whether each found.
  static std::string opens(const FakeHost& host) {
    // Builds a string such as C-A+: the drive letter of each open, followed by + if the file was
    // found or - if it was not.
    std::string s;
    for (const TraceEvent& e : host.events)
      if (const auto* open = std::get_if<trace::FileOpen>(&e)) {
        s += std::string(1, open->drive) + (open->found ? "+" : "-");
      }
    return s;
  }

  fs::path root_;
};

TEST_F(Drives, AllOnTheStartingDriveNeverChangesIt) {
  // ARROW.PIC is asked for as arrow.pic and found, so names are matched without regard to case.
  put("c", "ARROW.PIC", {1, 2, 3});
  put("c", "salida.pic", {4, 5});
  Machine m(settings());
  std::array<uint8_t, 282> arrow{};
  std::array<uint8_t, 230> exit{};
  EXPECT_EQ(load_picture(m.program, arrow, "arrow.pic"), 1);
  EXPECT_EQ(load_picture(m.program, exit, "salida.pic"), 1);
  EXPECT_EQ(arrow[0], 1);
  EXPECT_EQ(arrow[2], 3);
  // A file of 3 bytes fills only the first 3 bytes of the buffer, and the rest keeps its zeros.
  EXPECT_EQ(arrow[3], 0);
  EXPECT_EQ(exit[1], 5);
  EXPECT_EQ(m.pc.current_disk(), pc::kDriveC);
  EXPECT_EQ(opens(m.host), "C+C+");
}

// Finding a file on A: makes A: the default, and later searches start there, so C:'s title.pic is
// never opened.
TEST_F(Drives, FoundOnAKeepsAAsTheDefaultDrive) {
  put("a", "arrow.pic", {0xA1});
  put("a", "title.pic", {0xA2});
  put("c", "title.pic", {0xC2});
  Machine m(settings());
  std::array<uint8_t, 4> buffer{};
  EXPECT_EQ(load_picture(m.program, buffer, "arrow.pic"), 1);
  EXPECT_EQ(buffer[0], 0xA1);
  EXPECT_EQ(m.pc.current_disk(), pc::kDriveA);
  // The starting drive is not tried again: A:'s copy is the one read.
  EXPECT_EQ(load_picture(m.program, buffer, "title.pic"), 1);
  EXPECT_EQ(buffer[0], 0xA2);
  EXPECT_EQ(opens(m.host), "C-A+A+");
}

TEST_F(Drives, FoundOnB) {
  put("b", "arrow.pic", {0xB1});
  Machine m(settings());
  std::array<uint8_t, 4> buffer{};
  EXPECT_EQ(load_picture(m.program, buffer, "arrow.pic"), 1);
  EXPECT_EQ(buffer[0], 0xB1);
  EXPECT_EQ(m.pc.current_disk(), pc::kDriveB);
  EXPECT_EQ(opens(m.host), "C-A-B+");
}

// A failed search leaves B: as the default. The next search goes from there to A: and then B:, so
// C:'s cat is not found.
TEST_F(Drives, FoundNowhereLeavesBAndLosesTheStartingDrive) {
  put("c", "cat", {7, 7, 7});
  Machine m(settings());
  std::vector<uint8_t> title(16006, 0x99);
  EXPECT_EQ(load_picture(m.program, title, "wordpal"), -1);
  // The buffer is untouched when nothing is found.
  EXPECT_EQ(title, std::vector<uint8_t>(16006, 0x99));
  EXPECT_EQ(m.pc.current_disk(), pc::kDriveB);
  // From now on C: is never looked at: B:, A:, B: are tried.
  std::array<uint8_t, 4932> word{};
  EXPECT_EQ(load_picture(m.program, word, "cat"), -1);
  EXPECT_EQ(word[0], 0);
  EXPECT_EQ(opens(m.host), "C-A-B-B-A-B-");
}

// A read takes at most the buffer's size. A shorter file overwrites only its own bytes, and an
// empty file still gives 1 and changes nothing.
TEST_F(Drives, WhatTheReadLeavesInTheBuffer) {
  std::vector<uint8_t> long_file(300);
  for (std::size_t i = 0; i < long_file.size(); ++i) long_file[i] = uint8_t(i + 1);
  put("c", "long", long_file);
  put("c", "short", {0xEE, 0xEE});
  put("c", "empty", {});
  Machine m(settings());

  std::array<uint8_t, 282> buffer{};
  EXPECT_EQ(load_picture(m.program, buffer, "long"), 1);  // its first 282 bytes
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), long_file.begin()));

  EXPECT_EQ(load_picture(m.program, buffer, "short"), 1);  // the earlier tail stays
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_EQ(buffer[1], 0xEE);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(buffer[281], long_file[281]);

  const auto before = buffer;
  EXPECT_EQ(load_picture(m.program, buffer, "empty"), 1);
  EXPECT_EQ(buffer, before);
}

// Names longer than eight characters are cut to their first eight, so flashlight opens FLASHLIG.
TEST_F(Drives, LongWordsReadTheirEightCharacterFile) {
  put("c", "FLASHLIG", {0xF1});
  put("c", "astronau", {0xA5});
  Machine m(settings());
  std::array<uint8_t, 8> buffer{};
  EXPECT_EQ(load_picture(m.program, buffer, "flashlight"), 1);
  EXPECT_EQ(buffer[0], 0xF1);
  EXPECT_EQ(load_picture(m.program, buffer, "astronaut"), 1);
  EXPECT_EQ(buffer[0], 0xA5);
  EXPECT_EQ(m.pc.current_disk(), pc::kDriveC);
}

// A disk of one file that counts the reads made of it and can fail them.
class CountingDisk : public pc::Disk {
 public:
  // Kept mutable because open is const and the file holds a const reference to the disk.
  mutable int reads = 0;
  mutable std::size_t asked = 0;
  bool fail = false;
  std::unique_ptr<pc::DiskFile> open(const std::string& name) const override {
    // The search asked for wordpal, so only the upper-case name WORDPAL opens here.
    if (name != "WORDPAL") return nullptr;
    return std::make_unique<File>(*this);
  }

 private:
  struct File : pc::DiskFile {
    explicit File(const CountingDisk& d) : disk(d) {}
    // Counts each read and records the size asked for. It then either fails or fills the whole
    // span with 42h.
    std::optional<std::size_t> read(std::span<uint8_t> into) override {
      ++disk.reads;
      disk.asked = into.size();
      if (disk.fail) return std::nullopt;
      std::fill(into.begin(), into.end(), uint8_t(0x42));
      return into.size();
    }
    const CountingDisk& disk;
  };
};

// A 16006-byte buffer is filled by a single read that asks for all of it.
TEST(LoadPicture, OneReadOfTheWholeBuffer) {
  auto disk = std::make_shared<CountingDisk>();
  pc::PcSettings s;
  s.drive_c = disk;
  Machine m(s);
  std::vector<uint8_t> title(16006);
  EXPECT_EQ(load_picture(m.program, title, "wordpal"), 1);
  EXPECT_EQ(disk->reads, 1);
  EXPECT_EQ(disk->asked, 16006u);
  EXPECT_EQ(title[16005], 0x42);
}

TEST(LoadPicture, AFailedReadGivesMinusOneAndClosesTheFile) {
  auto disk = std::make_shared<CountingDisk>();
  disk->fail = true;
  pc::PcSettings s;
  s.drive_c = disk;
  Machine m(s);
  std::array<uint8_t, 16> buffer{};
  // The model has 15 handles: if failed loads kept theirs open, the later
  // opens would run out of them.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(load_picture(m.program, buffer, "wordpal"), -1) << i;
  // A file that opens but fails to read gives -1 without moving the default drive.
  EXPECT_EQ(m.pc.current_disk(), pc::kDriveC);
  disk->fail = false;
  // Once reads succeed again, a load works, so the failed ones left handles free.
  EXPECT_EQ(load_picture(m.program, buffer, "wordpal"), 1);
}

TEST(SelectDrive, MakesTheDriveTheDefault) {
  Machine m;
  // Drive 0 is A: and drive 1 is B:, and selecting a drive makes it the default.
  select_drive(m.program, 1);
  EXPECT_EQ(m.pc.current_disk(), pc::kDriveB);
  select_drive(m.program, 0);
  EXPECT_EQ(m.pc.current_disk(), pc::kDriveA);
}

}  // namespace
}  // namespace wordpal::test
