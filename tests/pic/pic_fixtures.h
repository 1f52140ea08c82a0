#pragma once
// Small generated pictures and a scratch directory for the picture tool's tests.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "file_io.h"
#include "images.h"

namespace pic_test {

// A fresh, empty directory for one test, removed afterwards. Its name is
// made unique (mkdtemp): builds and checkouts on one machine share /tmp and
// may run the same test at the same moment.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        (std::filesystem::temp_directory_path() /
         ("pic_test_" + std::string(info->test_suite_name()) + "_" + info->name() + ".XXXXXX"))
            .string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make " + name);
    path_ = name;
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Values that differ from pixel to pixel and from seed to seed, all four used.
inline pic::PixelImage pattern(int width, int height, int seed = 0) {
  pic::PixelImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.at(x, y) = static_cast<uint8_t>((x * 7 + y * 3 + seed + (x * y) / 5) % 4);
    }
  }
  return image;
}

// A file a test wrote, whole.
inline std::vector<uint8_t> read_file(const std::string& path) {
  return pic::read_bytes(path, std::size_t{1} << 24, "a test's file");
}

struct PicRun {
  int status;
  std::string out, err;
};

inline PicRun run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = pic::run_pic(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace pic_test
