// The packed logo: packets, the limits on the head, files that end early,
// and show_logo's reading, colours and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/machine.h"
#include "crc32.h"
#include "screen/logo.h"
#include "screen/picture.h"

namespace wordpal::test {
namespace {

// The 10-byte head of a packed file: reserved word, N, frame header.
std::vector<uint8_t> head(uint16_t n, int16_t width, uint16_t height, uint16_t reserved = 0) {
  // Each 16-bit field goes in low byte first, and the width goes through uint16_t so a negative
  // width keeps its two's-complement bits: -8 gives F8h FFh. The last two bytes are always 5Ah
  // A5h. For example, head(14, 32, 1) gives 00 00 0E 00 20 00 01 00 5A A5.
  return {uint8_t(reserved),
          uint8_t(reserved >> 8),
          uint8_t(n),
          uint8_t(n >> 8),
          uint8_t(width),
          uint8_t(uint16_t(width) >> 8),
          uint8_t(height),
          uint8_t(height >> 8),
          0x5A,
          0xA5};
}

// Takes the left side by value and appends the right side to it, so a file can be written as
// head(...) + packets without changing either operand.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Bytes 4 to 9 of a packed file are width, height and the two fixed bytes. unpack_logo's output
// starts with these six bytes, and they are the 6 that N counts on top of the pixels.
std::vector<uint8_t> header_of(const std::vector<uint8_t>& packed) {
  return {packed.begin() + 4, packed.begin() + 10};
}

// The worked example: width 32, height 1, a run of six 05h and a literal.
const std::vector<uint8_t> kExample =
    head(14, 32, 1) + std::vector<uint8_t>{0x83, 0x05, 0x01, 0x0A, 0x0B};

// N = 14 is 6 header bytes plus 8 pixel bytes, and width 32 is 32 / 4 = 8 bytes a row. Control
// byte 83h is a run of 83h - 80h + 3 = 6 copies of 05h. Control byte 01h is a literal of 01h + 1 =
// 2 bytes, 0Ah 0Bh.
TEST(UnpackLogo, WorkedExample) {
  const auto block = unpack_logo(kExample);
  const std::vector<uint8_t> pixels = {0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x0A, 0x0B};
  EXPECT_EQ(block, header_of(kExample) + pixels);
}

// The four cases are the end values of each kind. A control byte from 80h up is a run of (c - 80h
// + 3) copies, and one below 80h is a literal of c + 1 bytes.
TEST(UnpackLogo, PacketKindsAndTheirLengths) {
  struct Case {
    std::string what;
    std::vector<uint8_t> packet;
    std::vector<uint8_t> output;
  };
  std::vector<uint8_t> literal128(128);
  // The values 1 to 128 make every byte of the literal different, so a byte that is dropped or
  // moved shows up.
  for (int i = 0; i < 128; ++i) literal128[i] = uint8_t(i + 1);
  const Case cases[] = {
      {"80h: run of 3", {0x80, 0x77}, std::vector<uint8_t>(3, 0x77)},
      {"FFh: run of 130", {0xFF, 0x66}, std::vector<uint8_t>(130, 0x66)},
      {"00h: literal of 1", {0x00, 0x55}, {0x55}},
      {"7Fh: literal of 128", std::vector<uint8_t>{0x7F} + literal128, literal128},
  };
  for (const Case& c : cases) {
    // N is exactly 6 plus the expected pixels, so the packet fills the frame with nothing to
    // spare.
    const auto n = uint16_t(6 + c.output.size());
    // Width 4 is one byte a row, so a height equal to the output size makes the rows need exactly
    // N - 6 bytes and the head is accepted.
    const auto packed = head(n, 4, uint16_t(c.output.size())) + c.packet;
    EXPECT_EQ(unpack_logo(packed), header_of(packed) + c.output) << c.what;
  }
}

// 85h gives eight zeros and 00h gives one 77h. Width 36 is 9 bytes a row. The 77h must land at
// position 9, which holds only if the zero bytes of the run advanced the count.
TEST(UnpackLogo, ARunOfZerosStillCountsTowardsN) {
  const auto packed = head(6 + 9, 36, 1) + std::vector<uint8_t>{0x85, 0x00, 0x00, 0x77};
  const std::vector<uint8_t> pixels = {0, 0, 0, 0, 0, 0, 0, 0, 0x77};
  EXPECT_EQ(unpack_logo(packed), header_of(packed) + pixels);
}

TEST(UnpackLogo, TheHeaderAloneWhenNIsSix) {
  // The packet bytes after the head are never looked at.
  const auto packed = head(6, 0, 0) + std::vector<uint8_t>{0xFF};
  // With N = 6 the output is the 6 header bytes alone, and the FFh packet is ignored.
  EXPECT_EQ(unpack_logo(packed), header_of(packed));
  // Height 0 or width 0: nothing to draw.
  for (const auto& p : {head(6, 0, 5), head(6, 40, 0)}) {
    // The video CRC is taken before drawing and compared after it, so any write from a frame with
    // no rows or no bytes in a row would be caught.
    Machine m;
    fill_video(m);
    const uint32_t before = pc::crc32(m.video());
    draw_picture(m.program, 0, 0, unpack_logo(p), DRAW_COPY, 1);
    EXPECT_EQ(pc::crc32(m.video()), before);
  }
}

// The first case has N = 10, which leaves 4 pixels, so run 85h (8 bytes of AAh) is cut to 4. The
// second has N = 8, which leaves 2 pixels, so literal 04h (5 bytes) stops after 1 and 2.
TEST(UnpackLogo, PacketsRunningPastNAreCutAtN) {
  EXPECT_EQ(unpack_logo(head(6 + 4, 16, 1) + std::vector<uint8_t>{0x85, 0xAA}),
            header_of(head(10, 16, 1)) + std::vector<uint8_t>(4, 0xAA));
  EXPECT_EQ(unpack_logo(head(6 + 2, 8, 1) + std::vector<uint8_t>{0x04, 1, 2, 3, 4, 5}),
            (header_of(head(8, 8, 1)) + std::vector<uint8_t>{1, 2}));
}

// Once N - 6 pixels have been written, the bytes after them are never read. Bytes 0 and 1 (the
// reserved word) play no part in the result.
TEST(UnpackLogo, WhatFollowsTheLastPacketAndTheReservedWordDoNotMatter) {
  const auto expected = unpack_logo(kExample);
  auto with_tail = kExample + std::vector<uint8_t>{0x83, 0x09, 0x7F, 0xFF};
  EXPECT_EQ(unpack_logo(with_tail), expected);
  auto other_reserved = kExample;
  other_reserved[0] = 0xFF;
  other_reserved[1] = 0xBE;
  EXPECT_EQ(unpack_logo(other_reserved), expected);
}

TEST(UnpackLogo, PackedBytesThatEndEarlyLeaveZeros) {
  // Each file is exactly as long as shown, so reading one byte more would
  // be seen by AddressSanitizer.
  struct Case {
    std::string what;
    std::vector<uint8_t> packets;
    std::vector<uint8_t> output;
  };
  // With N = 14 every file wants 8 pixels. Whatever the packets do not supply stays zero: for
  // example, 02h gives 1, 2, 3, and then 85h has no value byte to repeat, so the 5 remaining bytes
  // are 0.
  const Case cases[] = {
      {"no packets at all", {}, std::vector<uint8_t>(8, 0)},
      {"run without its value", {0x02, 1, 2, 3, 0x85}, {1, 2, 3, 0, 0, 0, 0, 0}},
      {"literal cut short", {0x83, 9, 0x05, 1, 2}, {9, 9, 9, 9, 9, 9, 1, 2}},
      {"control byte only", {0x07}, std::vector<uint8_t>(8, 0)},
  };
  for (const Case& c : cases) {
    // Width 32 and height 1 make exactly 8 bytes of rows, which matches N - 6 = 8.
    const auto packed = head(6 + 8, 32, 1) + c.packets;
    EXPECT_EQ(unpack_logo(packed), header_of(packed) + c.output) << c.what;
  }
}

// A refused head gives an empty vector. The limits are: at least 10 bytes of file; N from 6 to
// 16006; and rows of width / 4 bytes times height must fit in N - 6. For example, 32 by 2 needs 16
// bytes but N - 6 is only 15.
TEST(UnpackLogo, RefusesHeadsBeyondItsLimits) {
  struct Case {
    std::string what;
    std::vector<uint8_t> packed;
  };
  const std::vector<uint8_t> some_packets = {0xFF, 0x11, 0xFF, 0x22};
  const Case cases[] = {
      {"shorter than the head", std::vector<uint8_t>(kExample.begin(), kExample.begin() + 9)},
      {"empty", {}},
      {"N = 0", head(0, 0, 0) + some_packets},
      {"N = 5", head(5, 0, 0) + some_packets},
      {"N = 16007", head(16007, 320, 200) + some_packets},
      {"N = 65535", head(65535, 320, 200) + some_packets},
      {"rows need one byte more than N - 6", head(6 + 15, 32, 2) + some_packets},
      {"full screen rows in too small an N", head(16005, 320, 200) + some_packets},
      {"height 65535", head(16006, 4, 65535) + some_packets},
  };
  // All nine cases must be refused whatever packets follow the head.
  for (const Case& c : cases) EXPECT_TRUE(unpack_logo(c.packed).empty()) << c.what;

  // The largest that is accepted: a full-screen frame, exactly N = 16006.
  const auto full = unpack_logo(head(16006, 320, 200) + some_packets);
  // N = 16006 is the largest N accepted, and the output is exactly N bytes long.
  ASSERT_EQ(full.size(), 16006u);
  // Run FFh gives 130 bytes of 11h, so the second run's 22h starts at 6 + 130.
  EXPECT_EQ(full[6], 0x11);
  EXPECT_EQ(full[6 + 130], 0x22);
  // Only 260 pixels are supplied, so the frame's last byte stays 0.
  EXPECT_EQ(full[16005], 0);
  // A negative width asks for no rows at all; the drawing refuses it later.
  EXPECT_EQ(unpack_logo(head(10, -8, 100) + some_packets).size(), 10u);
}

// A fake host that notes the video memory's CRC whenever colours are set.
class WatchingHost : public FakeHost {
 public:
  // Holds one entry for each colours event: the CRC of video memory at that moment. A test can
  // compare it with the blank screen to tell whether the colours were set before anything was
  // drawn.
  std::vector<uint32_t> crc_at_colours;
  // Records the CRC and then passes the event on to FakeHost::trace, so the base class's list of
  // events still fills as usual.
  void trace(const TraceEvent& e) override {
    if (std::holds_alternative<trace::Colours>(e))
      crc_at_colours.push_back(pc::crc32(video->memory()));
    FakeHost::trace(e);
  }
};

// The members are built in the order they are declared: host before pc, which is given the host,
// and pc and state before program.
struct LogoMachine {
  // Clears what set_graphics_mode may have traced, so the counts and CRCs a test checks come only
  // from show_logo.
  explicit LogoMachine(pc::PcSettings settings) : pc(host, std::move(settings)) {
    set_graphics_mode(program, 0);
    host.crc_at_colours.clear();
    host.events.clear();
  }
  WatchingHost host;
  pc::Pc pc;
  ProgramState state;
  Program program{pc, state};
};

// Only drive C: is given a disk here: a memory disk holding the files passed in.
pc::PcSettings drive_c_with(std::vector<pc::MemoryFile> files) {
  pc::PcSettings s;
  s.drive_c = pc::memory_disk(std::move(files));
  return s;
}

TEST(ShowLogo, DrawsFrameOneOnLightGreyAfterUnpacking) {
  // The file is stored as LOGO.DAT and asked for as logo.dat, so the name is matched without
  // regard to case.
  LogoMachine m(drive_c_with({{"LOGO.DAT", kExample}}));
  const uint32_t blank = pc::crc32(m.pc.video_memory());
  show_logo(m.program, "logo.dat", 0, 0, DRAW_COPY);
  EXPECT_EQ(m.pc.video().background(), 7);
  EXPECT_EQ(m.pc.video().palette(), 0);
  // Exactly one colours event, and its CRC equals the blank screen's, so the colours were set
  // before any drawing.
  ASSERT_EQ(m.host.crc_at_colours.size(), 1u);
  EXPECT_EQ(m.host.crc_at_colours[0], blank);  // the colours came before the drawing
  for (int col = 0; col < 6; ++col) EXPECT_EQ(m.pc.video_memory()[col], 0x05);
  EXPECT_EQ(m.pc.video_memory()[6], 0x0A);
  EXPECT_EQ(m.pc.video_memory()[7], 0x0B);
  // A row of width 32 is 8 bytes, so byte 8 is past the frame.
  EXPECT_EQ(m.pc.video_memory()[8], 0x00);
  EXPECT_EQ(m.pc.video_memory()[0x2000], 0x00);
}

TEST(ShowLogo, WithoutAUsableFileStillSetsTheColoursAndDrawsNothing) {
  struct Case {
    std::string what;
    pc::PcSettings settings;
  };
  // N = 5 is below the minimum of 6.
  static const std::vector<uint8_t> refused = head(5, 4, 1) + std::vector<uint8_t>{0x80, 1};
  static const std::vector<uint8_t> empty;
  pc::PcSettings on_a_only;
  on_a_only.drive_a = pc::memory_disk({{"logo.dat", kExample}});
  std::vector<Case> cases;
  // Every case must still set background 7 and palette 0 and leave the screen blank. There must be
  // exactly one open, and the default drive must stay C:, so the copy on A: is never searched for.
  cases.push_back({"no file", drive_c_with({})});
  cases.push_back({"only on drive A:", on_a_only});
  cases.push_back({"refused head", drive_c_with({{"logo.dat", refused}})});
  cases.push_back({"empty file", drive_c_with({{"logo.dat", empty}})});
  for (Case& c : cases) {
    LogoMachine m(c.settings);
    const uint32_t blank = pc::crc32(m.pc.video_memory());
    show_logo(m.program, "logo.dat", 0, 0, DRAW_COPY);
    EXPECT_EQ(m.pc.video().background(), 7) << c.what;
    EXPECT_EQ(m.pc.video().palette(), 0) << c.what;
    EXPECT_EQ(pc::crc32(m.pc.video_memory()), blank) << c.what;
    EXPECT_EQ(m.pc.current_disk(), pc::kDriveC) << c.what;  // no search over A: and B:
    EXPECT_EQ(m.host.count<trace::FileOpen>(), 1u) << c.what;
  }
}

TEST(ShowLogo, ReadsNoMoreThanItsLimit) {
  // A full-screen frame packed as literals of 128 bytes of 55h takes 16135
  // bytes. Only the first 9500 are read: 73 whole packets and 72 bytes of
  // the 74th, so the first 9416 bytes of pixels are drawn and the rest is 0.
  std::vector<uint8_t> file = head(16006, 320, 200);
  // Each pass adds 129 bytes, so 125 packets after the 10-byte head make exactly 16135 bytes.
  while (file.size() < 16135) {
    file.push_back(0x7F);
    file.insert(file.end(), 128, 0x55);
  }
  LogoMachine m(drive_c_with({{"logo.dat", file}}));
  show_logo(m.program, "logo.dat", 0, 0, DRAW_COPY);
  // k walks the unpacked pixel bytes in rows of 80. pixel_offset turns byte column and line into
  // the place in video memory.
  for (int k = 0; k < 16000; ++k) {
    const int y = k / 80, col = k % 80;
    ASSERT_EQ(m.pc.video_memory()[pc::Video::pixel_offset(col, y)], k < 9416 ? 0x55 : 0) << k;
  }
}

TEST(ShowLogo, DrawsAtItsPlaceInItsMode) {
  LogoMachine m(drive_c_with({{"logo.dat", kExample}}));
  // x = 40 is byte column 10. The 0Fh placed there lets the XOR show: 05h XOR 0Fh = 0Ah.
  m.pc.video_memory()[pc::Video::pixel_offset(10, 3)] = 0x0F;
  show_logo(m.program, "logo.dat", 40, 3, DRAW_XOR);
  EXPECT_EQ(m.pc.video_memory()[pc::Video::pixel_offset(10, 3)], 0x0A);
  // Column 17 is 10 + 7, the frame's eighth byte, 0Bh, drawn over zero.
  EXPECT_EQ(m.pc.video_memory()[pc::Video::pixel_offset(17, 3)], 0x0B);
}

}  // namespace
}  // namespace wordpal::test
