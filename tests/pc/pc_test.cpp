// The Pc services as the program calls them, with what each asks of the
// host: keys, the clock, tones, files on the drives, the trace.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "crc32.h"
#include "pc.h"
#include "kit/fake_host.h"

namespace wordpal::pc {
namespace {

// The span points into s, so s must outlive it.
std::span<const uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// 0xCBF43926 is the standard CRC-32 check value of "123456789". Passing the CRC of the first four
// bytes as the second argument continues over the other five to the same value; no bytes give 0.
TEST(Crc32, CheckValueAndChaining) {
  const std::string digits = "123456789";
  EXPECT_EQ(crc32(bytes_of(digits)), 0xCBF43926u);
  EXPECT_EQ(crc32(bytes_of(digits).subspan(4), crc32(bytes_of(digits).first(4))), 0xCBF43926u);
  EXPECT_EQ(crc32({}), 0u);
}

// A fresh Pc is in mode 3 with each cell a space in attribute 7, on drive C, with print screen on
// and model byte 0xFF unless PcSettings gives one. Building it traces nothing.
TEST(Pc, StartsInBlankTextModeOnDriveCWithPrintScreenOn) {
  test::FakeHost host;
  Pc pc(host, {});
  EXPECT_EQ(host.video, &pc.video());
  EXPECT_EQ(host.keyboard, &pc.keyboard());
  EXPECT_EQ(pc.get_video_mode().mode, 3);
  EXPECT_EQ(pc.video_memory()[0], 0x20);
  EXPECT_EQ(pc.video_memory()[1], 7);
  EXPECT_EQ(pc.current_disk(), kDriveC);
  EXPECT_TRUE(pc.print_screen_enabled());
  EXPECT_EQ(pc.model_byte(), 0xFF);
  EXPECT_TRUE(host.events.empty());
  PcSettings pcjr;
  pcjr.model_byte = 0xFD;
  EXPECT_EQ(Pc(host, pcjr).model_byte(), 0xFD);
}

TEST(Pc, VideoServicesReachTheVideoAndAreTraced) {
  test::FakeHost host;
  Pc pc(host, {});
  pc.set_video_mode(4);
  pc.set_cursor_shape(0x2000);
  pc.set_colour(0, 20);
  pc.set_colour(1, 0);
  pc.set_cursor_position(0, 16, 9);
  pc.display_output('A');
  EXPECT_EQ(pc.get_video_mode().columns, 40);
  EXPECT_FALSE(pc.video().cursor_visible());
  EXPECT_EQ(pc.video().cursor_column(), 10);
  // Of the five calls only the mode change and the colour pair are traced; the two set_colour
  // calls share one Colours line. Mode 4 has 40 columns, and 'A' written at column 9 leaves the
  // cursor at 10.
  ASSERT_EQ(host.events.size(), 2u);
  EXPECT_EQ(host.event<trace::VideoMode>(0).mode, 4);
  EXPECT_EQ(host.event<trace::Colours>(1).background, 20);  // one line for the pair
  EXPECT_EQ(host.event<trace::Colours>(1).palette, 0);
  pc.scroll_up(0, 0, 0, 0, 24, 39);
  EXPECT_EQ(pc.video_memory()[Video::pixel_offset(18, 128)], 0);
}

// A keystroke with ascii 0 is read as 0, then its scan code on the next call. So four keystrokes
// take six reads, yet trace four KeyRead lines. With the FakeHost out of keys, the read throws
// HostEnded.
TEST(Pc, ExtendedKeysReadAsZeroThenTheirScanCode) {
  test::FakeHost host;
  Pc pc(host, {});
  host.type('a', 0x1E);
  host.type(0, 0x3B);  // F1
  host.type(0, 0x1F);  // Alt-S
  host.type('\r', 0x1C);
  EXPECT_EQ(pc.char_input_no_echo(), 'a');
  EXPECT_EQ(pc.char_input_no_echo(), 0);
  EXPECT_EQ(pc.char_input_no_echo(), 0x3B);
  EXPECT_EQ(pc.char_input_no_echo(), 0);
  EXPECT_EQ(pc.char_input_no_echo(), 0x1F);
  EXPECT_EQ(pc.char_input_no_echo(), '\r');
  ASSERT_EQ(host.count<trace::KeyRead>(), 4u);  // one line per keystroke
  EXPECT_EQ(host.event<trace::KeyRead>(1).ascii, 0);
  EXPECT_EQ(host.event<trace::KeyRead>(1).scan, 0x3B);
  EXPECT_EQ(host.now_us, 0);  // a key wait takes no time of the program's
  EXPECT_THROW(pc.char_input_no_echo(), HostEnded);
}

// A key already in the ring is returned without a host wait; only an empty ring waits.
TEST(Pc, KeyReadsWaitOnTheHostOnlyWhenTheRingIsEmpty) {
  test::FakeHost host;
  Pc pc(host, {});
  pc.keyboard().push({'q', 0x10});
  EXPECT_EQ(pc.char_input_no_echo(), 'q');
  EXPECT_EQ(host.waits, 0);
  host.type('w', 0x11);
  EXPECT_EQ(pc.char_input_no_echo(), 'w');
  EXPECT_EQ(host.waits, 1);
}

// Each keyboard_pending call polls the host and advances its clock by kKeyPollCostUs. Three calls
// make three polls, and looking never reads a key, so no KeyRead is traced.
TEST(Pc, PendingPollsTheHostAndCostsItsTime) {
  test::FakeHost host;
  Pc pc(host, {});
  EXPECT_FALSE(pc.keyboard_pending());
  EXPECT_EQ(host.now_us, kKeyPollCostUs);
  host.type(' ', 0x39);
  EXPECT_TRUE(pc.keyboard_pending());
  EXPECT_TRUE(pc.keyboard_pending());  // looking takes nothing out
  EXPECT_EQ(host.polls, 3);
  pc.keyboard_flush();
  EXPECT_FALSE(pc.keyboard_pending());
  EXPECT_EQ(host.count<trace::KeyRead>(), 0u);
}

TEST(Pc, ClockReadingsCostAMillisecondEach) {
  test::FakeHost host;
  host.now_us = 3'723'450'000;  // 01:02:03.4
  Pc pc(host, {});
  const DosTime first = pc.get_time();
  EXPECT_EQ(first.hours, 1);
  EXPECT_EQ(first.minutes, 2);
  EXPECT_EQ(first.seconds, 3);
  EXPECT_EQ(first.hundredths, 39);
  // Each get_time advances the host clock by kClockReadingCostUs.
  EXPECT_EQ(host.now_us, 3'723'450'000 + kClockReadingCostUs);
  for (int i = 0; i < 99; ++i) pc.get_time();
  // After 100 readings the clock is 100 ms on, and hundredths go from 39 to 50: two timer ticks of
  // 5 and 6.
  EXPECT_EQ(pc.get_time().hundredths, 50);  // 100 ms later, read by the tick
}

TEST(Pc, TonesCarryTheirDivisorAndTheScreenAsTheyStart) {
  test::FakeHost host;
  Pc pc(host, {});
  pc.set_video_mode(4);
  pc.video_memory()[100] = 0x5A;
  pc.sound_tone(880, 50);
  pc.sound_tone(32767, 2);
  ASSERT_EQ(host.tones.size(), 2u);
  // Both divisors match 1193182 divided by the frequency, rounded down: 880 Hz gives 1355, 32767
  // Hz gives 36.
  EXPECT_EQ(host.tones[0].divisor, 1355);
  EXPECT_EQ(host.tones[0].units, 50);
  EXPECT_EQ(host.tones[1].divisor, 36);
  // The first tone of 50 units took 500 ms, so a unit is 10 ms; the two tones leave the clock at
  // 520 ms.
  EXPECT_EQ(host.tones[1].at_us, 500'000);
  EXPECT_EQ(host.now_us, 520'000);
  ASSERT_EQ(host.count<trace::Tone>(), 2u);
  const trace::Tone& tone = host.event<trace::Tone>(1);
  EXPECT_EQ(tone.frequency, 880);
  EXPECT_EQ(tone.divisor, 1355);
  EXPECT_EQ(tone.units, 50);
}

TEST(Pc, PrintScreenVectorPointsAtTheBiosRoutineOrItsIret) {
  test::FakeHost host;
  Pc pc(host, {});
  // Vector 5 at the BIOS iret turns print screen off; any other vector leaves it alone and is not
  // traced.
  pc.set_interrupt_vector(5, kBiosSegment, kBiosIretOffset);
  EXPECT_FALSE(pc.print_screen_enabled());
  pc.set_interrupt_vector(9, kBiosSegment, kBiosPrintScreenOffset);  // not modelled
  EXPECT_FALSE(pc.print_screen_enabled());
  pc.set_interrupt_vector(5, kBiosSegment, kBiosPrintScreenOffset);
  EXPECT_TRUE(pc.print_screen_enabled());
  ASSERT_EQ(host.count<trace::PrintScreen>(), 2u);
  EXPECT_FALSE(host.event<trace::PrintScreen>(0).bios);
  EXPECT_TRUE(host.event<trace::PrintScreen>(1).bios);
}

class PcFiles : public ::testing::Test {
 protected:
  // Drives C and A get memory disks with host-style names; drive B has none.
  PcSettings settings() {
    PcSettings s;
    s.drive_c = memory_disk({{"ARROW.PIC", bytes_of(arrow_)}, {"FLASHLIG", bytes_of(torch_)}});
    s.drive_a = memory_disk({{"wordpal", bytes_of(title_)}});
    return s;  // no disk in B:
  }
  const std::string arrow_ = "arrow picture bytes";
  const std::string torch_ = "torch";
  const std::string title_ = "title image";
  test::FakeHost host_;
};

TEST_F(PcFiles, OpenReadCloseOnTheDefaultDrive) {
  Pc pc(host_, settings());
  const int handle = pc.open_file("arrow.pic");
  EXPECT_EQ(handle, 5);
  std::array<uint8_t, 8> buffer{};
  // Reads give what is left up to the buffer size: 8 bytes, then the other 11, then 0 at the end.
  EXPECT_EQ(pc.read_file(handle, buffer), 8);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "arrow pi");
  std::array<uint8_t, 64> rest{};
  EXPECT_EQ(pc.read_file(handle, rest), static_cast<int>(arrow_.size()) - 8);
  EXPECT_EQ(pc.read_file(handle, rest), 0);
  EXPECT_TRUE(pc.close_file(handle));
  // Closing twice fails, and a closed or never-opened handle reads -1.
  EXPECT_FALSE(pc.close_file(handle));
  EXPECT_EQ(pc.read_file(handle, rest), -1);
  EXPECT_EQ(pc.read_file(4, rest), -1);
  EXPECT_EQ(pc.read_file(99, rest), -1);

  // The freed handle 5 is given again. The trace keeps the name as the program passed it, not its
  // DOS form.
  EXPECT_EQ(pc.open_file("FlashLight"), 5);  // the handle is free again
  ASSERT_EQ(host_.count<trace::FileOpen>(), 2u);
  EXPECT_EQ(host_.event<trace::FileOpen>(1).name, "FlashLight");
  EXPECT_EQ(host_.event<trace::FileOpen>(1).drive, 'C');
  EXPECT_TRUE(host_.event<trace::FileOpen>(1).found);
}

TEST_F(PcFiles, EachDriveSeesOnlyItsOwnDisk) {
  Pc pc(host_, settings());
  EXPECT_EQ(pc.open_file("wordpal"), -1);
  pc.select_disk(kDriveA);
  EXPECT_EQ(pc.current_disk(), kDriveA);
  EXPECT_EQ(pc.open_file("wordpal"), 5);
  EXPECT_EQ(pc.open_file("arrow.pic"), -1);
  pc.select_disk(kDriveB);  // no disk in B: finds nothing
  EXPECT_EQ(pc.open_file("wordpal"), -1);
  // A drive number with no drive leaves B selected.
  pc.select_disk(7);  // no such drive: ignored
  EXPECT_EQ(pc.current_disk(), kDriveB);
  std::string drives;
  for (const TraceEvent& event : host_.events) {
    const auto& e = std::get<trace::FileOpen>(event);
    drives += std::string(1, e.drive) + (e.found ? "+" : "-");
  }
  // Every open is traced with its drive letter and whether it found the file.
  EXPECT_EQ(drives, "C-A+A-B-");
}

TEST_F(PcFiles, NamesThatAreNotDosNamesOpenNothing) {
  Pc pc(host_, settings());
  for (const char* name : {"", "../arrow.pic", "c:arrow.pic", "x/arrow.pic", ".pic", "arrow.pic\n"})
    EXPECT_EQ(pc.open_file(name), -1) << name;
  // Names refused as DOS names are still traced, all six.
  EXPECT_EQ(host_.count<trace::FileOpen>(), 6u);
}

TEST_F(PcFiles, FifteenHandlesAtMost) {
  Pc pc(host_, settings());
  // Handles run from 5 to 19; a sixteenth open fails.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(pc.open_file("arrow.pic"), 5 + i);
  EXPECT_EQ(pc.open_file("arrow.pic"), -1);
  EXPECT_TRUE(pc.close_file(12));
  // The freed 12 is the only free handle, so the next open gets it.
  EXPECT_EQ(pc.open_file("arrow.pic"), 12);
}

}  // namespace
}  // namespace wordpal::pc
