// The logo packer against two unpackers: the tool's strict one and the
// program's own, which is what reads logo.dat at start-up.

#include <gtest/gtest.h>

#include "logo_codec.h"
#include "pic_error.h"
#include "pic_fixtures.h"
#include "picture_file.h"
#include "screen/logo.h"

namespace {

// `n` copies of one byte: a single run for the packer.
std::vector<uint8_t> repeat(std::size_t n, uint8_t value) { return std::vector<uint8_t>(n, value); }

// Consecutive values from `from`, wrapping past 255, so no two neighbours are equal and no run
// forms.
std::vector<uint8_t> distinct(std::size_t n, uint8_t from = 0) {
  std::vector<uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(from + i);
  return bytes;
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A packed file for `rows` as the rows of a frame `width` pixels wide.
std::vector<uint8_t> packed_file(const std::vector<uint8_t>& rows, int width) {
  const int height = static_cast<int>(rows.size()) / (width / 4);
  return pic::pack_logo(pic::decode_rows(rows, width, height), "fixture");
}

TEST(LogoCodec, AwkwardInputsUnpackToWhatWasPacked) {
  struct Case {
    const char* what;
    std::vector<uint8_t> rows;
    int width;
    // "literal of 129" costs 131: 129 for a literal of 128 plus 2 for a literal of 1; "all the
    // same" needs 124 runs of at most 130 (123 × 130 + 10) at 2 bytes each; "alternating bytes" is
    // literals of 128, 128 and 44, so 300 + 3.
    std::size_t packet_bytes;  // the shortest packing, worked out by hand
  };
  const Case cases[] = {
      {"run of 3", repeat(3, 7), 12, 2},
      {"run of 130", repeat(130, 7), 40, 2},
      {"run of 131: two runs beat a run and a literal", repeat(131, 7), 4, 4},
      {"literal of 1", {9}, 4, 2},
      {"literal of 128", distinct(128), 64, 129},
      {"literal of 129", distinct(129), 12, 131},
      {"run of 3 inside literals stays literal", join({{1, 2}, repeat(3, 5), {3, 4}}), 28, 8},
      {"run of 4 between literals", join({{1, 2}, repeat(4, 5), {3, 4}}), 32, 8},
      {"run crossing the end of a row", join({distinct(6, 1), repeat(8, 0xAA), distinct(6, 20)}),
       40, 16},
      {"all the same", repeat(16000, 0x55), 320, 2 * 124},
      {"alternating bytes",
       [] {
         std::vector<uint8_t> v(300);
         for (std::size_t i = 0; i < v.size(); ++i) v[i] = i % 2 ? 0x11 : 0x22;
         return v;
       }(),
       40, 300 + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> file = packed_file(c.rows, c.width);
    // The packed file is a 10-byte head followed by the packets.
    EXPECT_EQ(file.size(), 10 + c.packet_bytes);

    // The unpacked block: the frame header (width, height, reserved), then the rows.
    const int height = static_cast<int>(c.rows.size()) / (c.width / 4);
    // Height goes in as one byte with a zero high byte, which holds since every height here is
    // below 256.
    const std::vector<uint8_t> expected =
        join({{static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.width >> 8),
               static_cast<uint8_t>(height), 0, 0, 0},
              c.rows});

    // The strict unpacker and the program's own must both give back the same block.
    EXPECT_EQ(pic::unpack_logo_strict(file, "fixture"), expected);
    EXPECT_EQ(wordpal::unpack_logo(file), expected);
  }
}

TEST(LogoCodec, HeadHoldsSizeAndFrameHeader) {
  const std::vector<uint8_t> file = packed_file(repeat(6, 0), 8);  // 8x3
  // After two zero bytes comes the unpacked size, 12 (6 header + 6 row bytes), then width 8,
  // height 3 and a zero word.
  const std::vector<uint8_t> head = {0, 0, 12, 0, 8, 0, 3, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 10), head);
}

TEST(LogoCodec, FlatPicturePacksSmallAndBusyOneStillFits) {
  pic::PixelImage flat(320, 184);
  for (int y = 60; y < 120; ++y) {
    for (int x = 80; x < 240; ++x) flat.at(x, y) = 2;  // one big block on the background
  }
  EXPECT_LT(pic::pack_logo(flat, "flat").size(), 600u);

  // A pattern with no runs at all costs one byte in 128 over its raw size.
  const pic::PixelImage busy = pic_test::pattern(320, 184);
  // 184 rows of 320 pixels at four a byte: 14720 bytes, so the bound allows 115 header bytes over
  // raw.
  const std::size_t raw = 184 * 80;
  EXPECT_LE(pic::pack_logo(busy, "busy").size(), 10 + raw + (raw + 127) / 128);
}

TEST(LogoCodec, StrictUnpackerNamesWhatIsWrong) {
  // One literal packet of 8 bytes, so the file is 19 bytes long and unpacks to 14.
  const std::vector<uint8_t> good = packed_file(distinct(8), 32);  // 32x1, literal of 8
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* message;
  };
  auto with = [&](std::size_t at, uint8_t value) {
    std::vector<uint8_t> bad = good;
    bad[at] = value;
    return bad;
  };
  const Case cases[] = {
      {"shorter than its head", {0, 0, 14}, "shorter than its 10-byte head"},
      {"cut off in a packet", std::vector<uint8_t>(good.begin(), good.end() - 3), "truncated"},
      {"size below 6", with(2, 5), "outside 6..16006"},
      {"size above 16006",
       [&] {
         // Size bytes 0x87, 0x3E read as 16007, one past the largest allowed.
         auto b = with(2, 0x87);
         b[3] = 0x3E;
         return b;
       }(),
       "outside 6..16006"},
      {"header disagrees with size", with(6, 2), "unpacked size is 14"},
      {"packet runs past N", with(10, 9), "runs past"},
      {"packets end early",
       [&] {
         auto b = with(10, 3);
         b.resize(15);
         return b;
       }(),
       "end after 10 of 14"},
  };
  // Each message must name both the file and what is wrong with it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      pic::unpack_logo_strict(c.file, "LOGO.DAT");
      ADD_FAILURE() << "accepted";
    } catch (const pic::PicError& e) {
      EXPECT_NE(std::string(e.what()).find("LOGO.DAT"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace

namespace {

// Every prefix from 0 bytes up to one short of the whole must throw PicError, while the whole file
// unpacks.
TEST(LogoCodec, EveryCutOfAFileIsRefusedCleanly) {
  const std::vector<uint8_t> file = pic::pack_logo(pic_test::pattern(40, 6), "fixture");
  for (std::size_t size = 0; size < file.size(); ++size) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + size);
    EXPECT_THROW(pic::unpack_logo_strict(cut, "cut"), pic::PicError) << size;
  }
  EXPECT_NO_THROW(pic::unpack_logo_strict(file, "whole"));
}

}  // namespace
