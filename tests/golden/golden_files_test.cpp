// The comparer behind the golden runs must say plainly what changed, or a
// failing golden run is no help.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "golden/golden_files.h"

namespace wordpal::test {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* file;
  std::string golden, fresh;
  std::vector<std::string> told;  // each must appear in the description; none: no difference
};

class GoldenDifference : public testing::TestWithParam<Case> {};

TEST_P(GoldenDifference, SaysWhatChanged) {
  const Case& c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("wordpal-golden-diff-" + std::to_string(::getpid()));
  fs::create_directories(dir / "old");
  fs::create_directories(dir / "new");
  std::ofstream(dir / "old" / c.file, std::ios::binary) << c.golden;
  std::ofstream(dir / "new" / c.file, std::ios::binary) << c.fresh;
  const auto difference = golden_difference(dir / "old" / c.file, dir / "new" / c.file);
  fs::remove_all(dir);
  if (c.told.empty()) {
    EXPECT_FALSE(difference) << *difference;
    return;
  }
  ASSERT_TRUE(difference);
  for (const std::string& part : c.told)
    EXPECT_NE(difference->find(part), std::string::npos) << *difference;
}

std::string lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, GoldenDifference,
    testing::Values(
        Case{"same.txt", "a\nb\n", "a\nb\n", {}},
        // One changed line far down: a hunk headed by its line number, with context.
        Case{"tones.txt",
             lines(1, 20),
             lines(1, 11) + "line twelve\n" + lines(13, 20),
             {"@@ -9,7 +9,7 @@", "-line 12\n", "+line twelve\n", " line 15\n"}},
        Case{"trace.txt", "a\n", "a\nb\n", {"+b\n"}},
        Case{"final.bin",
             std::string("\x00\x01\x02", 3),
             std::string("\x00\x07\x02", 3),
             {"byte 0x0001", "01, now 07", "1 bytes differ"}},
        // 0x2000 + 80: the second line of the odd bank is screen line 3.
        Case{"final.bin", std::string(0x2051, '\0'), std::string(0x2050, '\0') + "x", {"y 3"}}));

TEST(GoldenDifferenceMissing, AMissingGoldenFileSaysHowToMakeIt) {
  const fs::path dir =
      fs::temp_directory_path() / ("wordpal-golden-miss-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "new.txt") << "x\n";
  const auto difference = golden_difference(dir / "old.txt", dir / "new.txt");
  fs::remove_all(dir);
  ASSERT_TRUE(difference);
  EXPECT_NE(difference->find("WORDPAL_UPDATE_GOLDEN=1"), std::string::npos);
}

}  // namespace
}  // namespace wordpal::test
