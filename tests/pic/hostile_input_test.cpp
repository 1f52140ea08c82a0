// Files crafted to make the picture tool allocate, read or decode far more
// than any picture holds, and outputs that cannot be written whole. Large
// files are sparse (or a source that only claims the size), so the tests
// cost no disk and no time.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <functional>

#include "disk_check.h"
#include "disk_layout.h"
#include "file_io.h"
#include "logo_codec.h"
#include "pic_error.h"
#include "pic_fixtures.h"
#include "picture_file.h"
#include "png_io.h"

namespace {

using pic_test::run;
using pic_test::ScratchDir;

// Packs each value as two bytes, low byte first, so words({0x7FFC, 1, 0}) gives FC 7F 01 00 00 00.
std::vector<uint8_t> words(std::initializer_list<uint16_t> values) {
  std::vector<uint8_t> out;
  for (uint16_t v : values)
    out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  return out;
}

// `head`, then a hole up to `size` bytes.
void write_sparse(const std::string& path, const std::vector<uint8_t>& head, std::uintmax_t size) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  std::filesystem::resize_file(path, size);
}

// A PNG's signature and header chunk: enough for its size to be read.
std::vector<uint8_t> png_head(uint32_t width, uint32_t height) {
  // The result is 33 bytes: the 8-byte signature, a chunk length of 13 and the IHDR type, then
  // width and height big-endian, then the nine bytes at the end.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
  }
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // RGBA, then a CRC that is not checked
  return png;
}

// Zero-fills `bytes` (or cuts them) to `size`, giving a source that runs well past a reader's
// limit.
std::vector<uint8_t> padded(std::vector<uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// `png` with a chunk of `type` claiming `length` bytes, none of them there.
std::vector<uint8_t> with_chunk(std::vector<uint8_t> png, const char* type, uint32_t length) {
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(length >> shift));
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), 8, 0);
  return png;
}

// A frame header of width 32764, height 1 and a reserved zero word; at four pixels a byte such a
// frame is 6 + 8191 = 8197 bytes, which is where the 8197 × 131089 sizes below come from.
const std::vector<uint8_t> kScreenWide = words({0x7FFC, 1, 0});  // width*frames overflowed int
const std::vector<uint8_t> kScreenWideTall = words({0x7FFC, 0xFFFF, 0});  // 18.9 GB of pixels

// Each refusal must come from the file's size or header alone, and no command may leave an output
// file behind.
TEST(HostileInput, HugeFilesAreRefusedOnTheirSizeBeforeAnythingIsRead) {
  ScratchDir dir;
  write_sparse(dir / "p", kScreenWide, 8197ull * 131089);  // 1.07 GB, 131089 frames
  write_sparse(dir / "tall", kScreenWideTall, 537'000'000);
  write_sparse(dir / "logo", words({0, 16006, 320, 200, 0}), 2ull << 30);
  write_sparse(dir / "huge.png", png_head(320, 200), 2ull << 30);
  {
    // wide.png is only its 33-byte head, so its size passes; it must be refused on the 8192x8192
    // its header claims.
    const std::vector<uint8_t> head = png_head(8192, 8192);
    std::ofstream(dir / "wide.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(head.data()),
               static_cast<std::streamsize>(head.size()));
  }
  // `check` and `sheet` read a whole directory, so the oversized file goes in one of its own.
  std::filesystem::create_directory(dir.path() / "disk");
  write_sparse(dir / "disk/ALIEN", kScreenWide, 8197ull * 131089);

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // `sheet` still exits with 0: it reports the oversized file in its message but does not fail as
  // a whole.
  const Case cases[] = {
      {{"decode", "--screen", "activity", dir / "p", dir / "o.png"},
       1,
       "p: 1074536533 bytes, more than the 16006 bytes of the largest picture buffer"},
      {{"decode", "--screen", "activity", dir / "tall", dir / "o.png"},
       1,
       "tall: 537000000 bytes, more than the 16006"},
      {{"unpack-logo", dir / "logo", dir / "o.png"},
       1,
       "logo: 2147483648 bytes, more than the 9500 bytes of the program's read of the logo"},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "huge.png", dir / "o"},
       1,
       "huge.png: 2147483648 bytes, more than the 4194304"},
      {{"encode", "--screen", "menu", "--frames", "1", dir / "wide.png", dir / "o"},
       1,
       "wide.png: PNG of 8192x8192 pixels is larger than any picture"},
      {{"pack-logo", dir / "wide.png", dir / "o"}, 1, "PNG of 8192x8192 pixels"},
      {{"check", dir / "disk"}, 1, "ALIEN: 1074536533 bytes, more than its 4932-byte buffer"},
      {{"sheet", dir / "disk", dir / "sheet.png"},
       0,
       "ALIEN: 1074536533 bytes, more than the 4932 bytes of its buffer"},
  };
  // The output paths are checked after every case, so a command that wrote before refusing would
  // fail here.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const pic_test::PicRun result = run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "o.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "o"));
  }
}

TEST(HostileInput, ReadersStopAtTheirLimitWhateverTheSourceClaims) {
  using Reader = std::function<void(pic::ByteSource&)>;
  // Each reader is wrapped to the one signature so that the table can mix pictures, logos and
  // PNGs.
  const Reader picture = [](pic::ByteSource& s) { pic::read_picture(s); };
  const Reader logo = [](pic::ByteSource& s) { pic::read_logo(s); };
  const Reader png = [](pic::ByteSource& s) { pic::read_png(s); };
  // `claimed` is the size the source reports, which may exceed what `head` holds; `most_read` is
  // the most bytes the reader may pull.
  struct Case {
    const char* what;
    Reader reader;
    std::vector<uint8_t> head;
    std::uint64_t claimed;
    std::uint64_t most_read;
    const char* message;
  };
  // "frame taller than the screen, small" claims 207 bytes: 6 for the header plus 201 rows of one
  // byte each, since width 4 packs into one byte.
  const Case cases[] = {
      // Refused on the claim alone: not a byte read.
      {"picture claiming 1 GB", picture, kScreenWide, 8197ull * 131089, 0,
       "more than the 16006 bytes"},
      {"picture claiming 2^64 - 1", picture, kScreenWide, ~0ull, 0, "more than the 16006 bytes"},
      {"logo claiming 2 GB", logo, words({0, 16006, 320, 200, 0}), 2ull << 30, 0,
       "more than the 9500 bytes"},
      {"PNG claiming 2 GB", png, png_head(320, 200), 2ull << 30, 0, "more than the 4194304 bytes"},
      // Claiming nothing, as a FIFO does, yet running on: one byte past the limit.
      {"picture that grows", picture, padded(kScreenWide, 20000), 0, 16007,
       "more than 16006 bytes"},
      {"logo that grows", logo, padded(words({0, 16006, 320, 200, 0}), 10000), 0, 9501,
       "more than 9500 bytes"},
      // Within the limits, the header is bounded by the screen before decoding.
      {"frame wider than the screen", picture, kScreenWide, 16000, 16006,
       "a frame of 32764x1 does not fit on the 320x200 screen"},
      {"frame taller than the screen, small", picture, words({4, 201, 0}), 6 + 201, 207,
       "a frame of 4x201 does not fit"},
      {"logo frame wider than the screen", logo, words({0, 16006, 324, 100, 0}), 100, 100,
       "not a drawable frame"},
      {"PNG header beyond any picture", png, png_head(321, 200), 0, 41, "PNG of 321x200 pixels"},
      {"PNG header of a 64001-pixel strip", png, png_head(64001, 1), 0, 41,
       "PNG of 64001x1 pixels"},
      // stb would grow its buffer to a chunk's claimed length first.
      {"PNG chunk claiming 2 GB", png, with_chunk(png_head(8, 1), "IDAT", 0x7FFFFFF0), 0, 49,
       "the chunk at byte 33 claims 2147483632 bytes, more than the file holds"},
      {"PNG without its end", png, with_chunk(png_head(8, 1), "IDAT", 0), 0, 49,
       "without its IEND chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source serves `head` but reports `claimed` as its size.
    pic::MemorySource source(c.head, c.claimed, "source");
    // A return counts as acceptance and fails the case; only a PicError counts as a refusal.
    try {
      c.reader(source);
      ADD_FAILURE() << "accepted";
    } catch (const pic::PicError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Checked whether or not the reader threw: a claim of 2^64 - 1 must be refused with 0 bytes
    // read.
    EXPECT_LE(source.bytes_read(), c.most_read);
  }
}

// A 960-pixel image split into 3 frames gives three 320x200 frames of 6 + 80 × 200 = 16006 bytes
// each, 48018 in all.
TEST(HostileInput, EncodingRefusesMoreFramesThanTheLargestBufferHolds) {
  // Three full-screen frames: 48018 bytes, refused before they are built.
  try {
    pic::encode_picture(pic::PixelImage(960, 200), 3, "three");
    ADD_FAILURE() << "accepted";
  } catch (const pic::PicError& e) {
    EXPECT_NE(std::string(e.what()).find("take 48018 bytes, more than the 16006"),
              std::string::npos)
        << e.what();
  }
  // A single full-screen frame is exactly the 16006-byte limit and must still pass.
  EXPECT_EQ(pic::encode_picture(pic::PixelImage(320, 200), 1, "one").size(), 16006u);
}

TEST(HostileInput, NonRegularInputsAreRefusedWithoutWaiting) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600),
            0);  // a reader would wait for a writer for ever
  // Each command that reads a picture or a logo must refuse the FIFO with a message rather than
  // block on it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"decode", "--screen", "menu", dir / "fifo", dir / "o.png"},
        std::vector<std::string>{"unpack-logo", dir / "fifo", dir / "o.png"},
        std::vector<std::string>{"encode", "--screen", "menu", "--frames", "1", dir / "fifo",
                                 dir / "o"}}) {
    SCOPED_TRACE(args[0]);
    const pic_test::PicRun result = run(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("fifo: not a regular file"), std::string::npos) << result.err;
  }
}

// A writer for a disk that fills up after `room` bytes.
pic::WriteCall small_disk(std::size_t room) {
  // `mutable` keeps `room` across calls; each call hands at most `room` bytes to ::write, so the
  // writer sees short writes before the ENOSPC failure.
  return [room](int fd, const void* data, std::size_t size) mutable -> ssize_t {
    if (room == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t n = std::min(size, room);
    room -= n;
    return ::write(fd, data, n);
  };
}

TEST(HostileInput, AFullDiskLeavesTheOldFileAndNoPartOfTheNew) {
  const std::vector<uint8_t> old_bytes = {'o', 'l', 'd'};
  const std::vector<uint8_t> new_bytes(16006, 0x5A);
  // Both paths are run: replacing an existing file and creating one where none was.
  for (bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over an old file" : "a new file");
    ScratchDir dir;
    if (existed) {
      pic::write_bytes(dir / "out", old_bytes);
      // The unusual mode lets the test see later whether the replacement kept it.
      ASSERT_EQ(::chmod((dir / "out").c_str(), 0640), 0);
    }
    try {
      // 12288 bytes of room is less than the 16006 to write, so the disk fills partway through.
      pic::write_bytes(dir / "out", new_bytes, small_disk(12288));
      ADD_FAILURE() << "a full disk was not reported";
    } catch (const pic::PicError& e) {
      EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
          << e.what();
    }
    // The directory is listed so that any partly written file left beside `out` shows up.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      left.push_back(entry.path().filename().string());
    }
    if (existed) {
      EXPECT_EQ(left, std::vector<std::string>{"out"});
      EXPECT_EQ(pic_test::read_file(dir / "out"), old_bytes);
    } else {
      EXPECT_TRUE(left.empty()) << testing::PrintToString(left);
    }

    // With room, the new file replaces the old whole, keeping its mode.
    pic::write_bytes(dir / "out", new_bytes);
    EXPECT_EQ(pic_test::read_file(dir / "out"), new_bytes);
    // The mode is compared only when an old file set it.
    const auto perms = std::filesystem::status(dir / "out").permissions();
    if (existed) {
      EXPECT_EQ(perms, std::filesystem::perms(0640));
    }
  }
}

// The link must survive as a link, with its target holding the new bytes.
TEST(HostileInput, WritingThroughALinkReplacesTheFileItNames) {
  ScratchDir dir;
  pic::write_bytes(dir / "real", std::vector<uint8_t>{'o', 'l', 'd'});
  std::filesystem::create_symlink("real", dir / "link");
  pic::write_bytes(dir / "link", std::vector<uint8_t>{'n', 'e', 'w'});
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(pic_test::read_file(dir / "real"), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST(HostileInput, WritingToAFullDeviceIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ScratchDir dir;
  // A real 48x23 menu-coloured PNG as input, so that the failure can only come from the write.
  pic::write_png(dir / "in.png", pic::to_colours(pic_test::pattern(48, 23), pic::Screen::Menu));
  const pic_test::PicRun result =
      run({"encode", "--screen", "menu", "--frames", "1", dir / "in.png", "/dev/full"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("/dev/full: write error (No space left on device)"), std::string::npos)
      << result.err;
  // /dev/full is still a character device, so the output was not put in its place as a regular
  // file.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
