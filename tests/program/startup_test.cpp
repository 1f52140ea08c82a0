// Start-up as a child sees and hears it: the logo and the jingle, the loading
// line under three background colours, the title image and its wait.

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "app/machine.h"
#include "crc32.h"
#include "pc.h"
#include "session.h"
#include "kit/fake_host.h"

namespace wordpal::test {
namespace {

const Tones kJingle = [] {
  const uint16_t f[43] = {720,   32767, 480,   540,   600,   640, 720, 32767, 480,   32767, 480,
                          32767, 800,   32767, 640,   720,   800, 900, 960,   32767, 480,   32767,
                          480,   32767, 640,   32767, 720,   640, 600, 540,   600,   32767, 640,
                          600,   540,   480,   540,   32767, 600, 540, 480,   450,   480};
  Tones t;
  for (int i = 0; i < 43; ++i)
    t.push_back({f[i], static_cast<uint16_t>(i < 38 ? 10 : i < 42 ? 15 : 75)});
  return t;
}();

// The time between the first trace lines that start with `a` and `b`.
int64_t time_between(const HeadlessResult& r, const std::string& a, const std::string& b) {
  int64_t ta = -1;
  for (std::size_t i = 0; i < r.trace.size(); ++i) {
    if (ta < 0 && r.trace[i].rfind(a, 0) == 0) ta = r.trace_us[i];
    else if (ta >= 0 && r.trace[i].rfind(b, 0) == 0) return r.trace_us[i] - ta;
  }
  return -1;
}

TEST(StartUp, RunsInItsFixedOrderToTheFirstMenu) {
  const HeadlessResult r = run_session("shot title");  // no key: the wait runs out
  ASSERT_GE(r.tones.size(), 43u);
  const Tones first(r.tones.begin(), r.tones.begin() + 43);
  EXPECT_EQ(first, kJingle);
  EXPECT_EQ(std::accumulate(first.begin(), first.end(), 0,
                            [](int n, const auto& t) { return n + t.second; }),
            515);
  EXPECT_EQ(r.tones.size(), 43u);  // nothing else sounds up to the menu

  // Everything but the notes and the key reads, in order.
  std::vector<std::string> steps;
  for (const std::string& line : r.trace) {
    if (line.rfind("tone", 0) != 0 && line.rfind("key", 0) != 0) steps.push_back(line);
  }
  const std::vector<std::string> expected = {"mode 4",
                                             "colours 0 0",
                                             "prtsc off",
                                             "open logo.dat C found",
                                             "colours 7 0",
                                             "colours 9 0",
                                             "open arrow.pic C found",
                                             "colours 10 0",
                                             "open salida.pic C found",
                                             "colours 11 0",
                                             "open title.pic C found",
                                             "open wordpal C found",
                                             "colours 20 0",
                                             "colours 1 0"};
  EXPECT_EQ(steps, expected);

  // The title covered the whole screen; the first menu came after it.
  const HeadlessShot& title = shot(r, "title");
  EXPECT_EQ(title.background, 20);
  EXPECT_EQ(byte_at(title, 0, 0), kWordpalByte);
  EXPECT_EQ(byte_at(title, 316, 199), kWordpalByte);
  EXPECT_EQ(r.ended, RunEnding::HostEnded);
  EXPECT_EQ(r.exit_status, 3);
  EXPECT_FALSE(r.print_screen_bios);
}

TEST(StartUp, LogoStandsAloneOnTheScreenWhileTheJinglePlays) {
  const HeadlessResult r = run_session("");
  // The logo is the only thing drawn: its 40 by 10 block at (0, 0).
  std::array<uint8_t, 0x4000> memory{};
  for (int y = 0; y < kLogoHeight; ++y) {
    for (int b = 0; b < kLogoWidth / 4; ++b) memory[pc::Video::pixel_offset(b, y)] = kLogoByte;
  }
  char expected[16];
  std::snprintf(expected, sizeof expected, "crc=%08x", pc::crc32(memory));
  const std::vector<std::string> notes = trace_with(r, "tone");
  ASSERT_EQ(notes.size(), 43u);
  for (const std::string& note : notes) EXPECT_NE(note.find(expected), std::string::npos) << note;
}

TEST(StartUp, WithoutTheTitleImageTheLogoAndLoadingLineStay) {
  // The title buffer starts cleared, so a missing "wordpal" draws nothing.
  const HeadlessResult r = run_session("shot title", 0xFF, DiskChoice{.with_wordpal = false});
  const HeadlessShot& title = shot(r, "title");
  EXPECT_EQ(text_at(title, 24, 0, 40), " Loading files; please wait a moment... ");
  EXPECT_EQ(byte_at(title, 0, 0), kLogoByte);
  EXPECT_EQ(byte_at(title, 100, 100), 0);
  EXPECT_EQ(title.background, 20);
  // "wordpal" was looked for on C:, A: and B:; B: stays the default drive.
  EXPECT_EQ(trace_with(r, "open wordpal"),
            (std::vector<std::string>{"open wordpal C missing", "open wordpal A missing",
                                      "open wordpal B missing"}));
  EXPECT_EQ(r.drive, 'B');
}

struct TitleWait {
  uint8_t model_byte;
  int64_t polls;  // without a key
};

TEST(StartUp, TitleWaitCountsFromTheMachineValue) {
  const TitleWait cases[] = {{0xFF, 19999}, {0xFE, 20000}, {0xFC, 19746}};
  for (const TitleWait& c : cases) {
    SCOPED_TRACE(c.model_byte);
    const HeadlessResult r = run_session("", c.model_byte);
    EXPECT_EQ(time_between(r, "colours 20 0", "colours 1 0"), c.polls * pc::kKeyPollCostUs);
  }
}

TEST(StartUp, KeyEndsTheTitleWaitAtOnceAndIsDropped) {
  const HeadlessResult r = run_session("enter shot menu");
  EXPECT_EQ(time_between(r, "colours 20 0", "colours 1 0"), pc::kKeyPollCostUs);
  // The Enter never reached the menu: the arrow stands on entry 1 and no
  // activity began.
  EXPECT_EQ(arrow_lines(shot(r, "menu")), std::vector<int>{56});
  EXPECT_EQ(trace_with(r, "colours 0 0").size(), 1u);  // only the mode set's
  EXPECT_EQ(r.ended, RunEnding::HostEnded);
}

TEST(MachineType, ModelByteMinusFDInEightBits) {
  const std::pair<uint8_t, int16_t> cases[] = {{0xFF, 2},   {0xFE, 1}, {0xFD, 0},
                                               {0xFC, 255}, {0x00, 3}, {0xFA, 253}};
  for (const auto& [model, expected] : cases) {
    FakeHost host;
    pc::PcSettings settings;
    settings.model_byte = model;
    pc::Pc pc(host, settings);
    ProgramState state;
    Program program{pc, state};
    EXPECT_EQ(machine_type(program), expected) << int{model};
  }
}

TEST(PcjrRefusal, TwoLinesInTheStartingModeAndNothingElse) {
  const HeadlessResult r = run_session("", 0xFD);
  EXPECT_EQ(r.ended, RunEnding::Refused);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.video_mode, 3);
  EXPECT_TRUE(r.tones.empty());
  EXPECT_TRUE(r.print_screen_bios);
  EXPECT_TRUE(trace_with(r, "mode").empty());
  EXPECT_TRUE(trace_with(r, "colours").empty());
  EXPECT_TRUE(trace_with(r, "prtsc").empty());
  EXPECT_TRUE(trace_with(r, "open").empty());
  for (int row = 0; row < 25; ++row) {
    std::string expected(80, ' ');
    if (row == 8) expected.replace(5, 30, "This program version will only");
    if (row == 10) expected.replace(5, 26, "  work on an IBM PC or XT.");
    EXPECT_EQ(text_mode_row(r.final_screen, row), expected) << "row " << row;
  }
}

}  // namespace
}  // namespace wordpal::test
