// What a scripted run leaves in its output folder, and the trace's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "disk.h"
#include "headless_run.h"
#include "kit/folder.h"
#include "kit/pictures.h"
#include "text_screen.h"
#include "video.h"

namespace wordpal {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Width and height from a PNG's IHDR chunk, after checking its signature.
std::pair<int, int> png_size(const fs::path& path) {
  const std::string b = read_all(path);
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  auto be32 = [&](int at) {
    return (static_cast<uint8_t>(b[at]) << 24) | (static_cast<uint8_t>(b[at + 1]) << 16) |
           (static_cast<uint8_t>(b[at + 2]) << 8) | static_cast<uint8_t>(b[at + 3]);
  };
  return {be32(16), be32(20)};
}

fs::path fresh_dir(const std::string& name) {
  const fs::path dir = fs::path(WORDPAL_BINARY_DIR) / "tests-headless-tmp" / name;
  fs::remove_all(dir);
  return dir;
}

TEST(TraceLines, OneStableLinePerEvent) {
  struct Case {
    TraceEvent event;
    const char* line;
  };
  const Case cases[] = {
      {trace::VideoMode{4}, "mode 4"},
      {trace::Colours{20, 0}, "colours 20 0"},
      {trace::Tone{720, 1657, 10}, "tone 720 1657 10 crc=1a2b3c4d"},
      {trace::KeyRead{0, 0x1f}, "key 00 1f"},
      {trace::KeyRead{0x0d, 0x1c}, "key 0d 1c"},
      {trace::FileOpen{"arrow.pic", 'C', true}, "open arrow.pic C found"},
      {trace::FileOpen{"ice cream\\", 'B', false}, "open ice\\x20cream\\x5c B missing"},
      {trace::PrintScreen{false}, "prtsc off"},
      {trace::PrintScreen{true}, "prtsc bios"},
  };
  // The screen's checksum shows on tone lines only.
  for (const Case& c : cases) EXPECT_EQ(trace_line(c.event, 0x1a2b3c4d), c.line);
}

TEST(TraceLines, ClockTextWrapsAtMidnight) {
  EXPECT_EQ(clock_text(kDefaultStartClockUs + 5'150'225), "10:00:05.150225");
  EXPECT_EQ(clock_text(kDefaultStartClockUs * 3 + 1), "06:00:00.000001");
  EXPECT_EQ(clock_text(0), "00:00:00.000000");
}

HeadlessResult sample_result() {
  pc::Video video;
  video.set_mode(4);
  video.memory()[0x2000] = 0xE4;
  HeadlessResult r;
  r.ended = RunEnding::HostEnded;
  r.exit_status = 3;
  r.tones = {{880, 50}, {32767, 2}};
  r.trace = {"mode 4", "tone 880 1355 50 crc=00000000"};
  r.trace_us = {kDefaultStartClockUs, kDefaultStartClockUs + 1000};
  r.shots.push_back(capture_shot(video, "menu"));
  video.set_mode(3);
  r.final_screen = capture_shot(video, "final");
  r.video_mode = 3;
  r.drive = 'A';
  r.print_screen_bios = false;
  r.sound_on = -1;
  return r;
}

TEST(RunOutput, WritesEveryFileOfTheRun) {
  const fs::path dir = fresh_dir("output") / "made" / "on-demand";
  write_headless_output(sample_result(), dir);
  EXPECT_EQ(read_all(dir / "tones.txt"), "880 50\n32767 2\n");
  EXPECT_EQ(read_all(dir / "trace.txt"),
            "10:00:00.000000 mode 4\n10:00:00.001000 tone 880 1355 50 crc=00000000\n");
  EXPECT_EQ(
      read_all(dir / "report.json"),
      "{\"ended\": \"script-ended\", \"exit_status\": 3, \"video_mode\": 3, \"drive\": \"A\", "
      "\"print_screen\": \"off\", \"sound_on\": -1}\n");
  EXPECT_EQ(png_size(dir / "menu.png"), std::make_pair(320, 200));
  EXPECT_EQ(png_size(dir / "final.png"), std::make_pair(640, 200));
  const std::string bin = read_all(dir / "menu.bin");
  ASSERT_EQ(bin.size(), 0x4000u);
  EXPECT_EQ(static_cast<uint8_t>(bin[0x2000]), 0xE4);
  EXPECT_EQ(read_all(dir / "final.bin").size(), 0x4000u);
}

TEST(RunOutput, AFolderThatCannotBeMadeIsAnError) {
  const fs::path dir = fresh_dir("blocked");
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "x";
  EXPECT_THROW(write_headless_output(sample_result(), dir / "file" / "out"), std::runtime_error);
}

// The fixture pictures as a drive held in memory.
std::shared_ptr<pc::Disk> fixture_drive() {
  static const std::vector<test::NamedFile> files = test::fixture_pictures();
  std::vector<pc::MemoryFile> disk;
  for (const auto& [name, bytes] : files) disk.push_back({name, bytes});
  return pc::memory_disk(std::move(disk));
}

using wordpal::test::names_in;

// `wordpal --headless` streams tones.txt and trace.txt as the run goes; the
// files must be byte for byte those of a run held in memory, which the
// golden files are checked against.
TEST(StreamedRunFiles, HoldTheSameBytesAsARunKeptInMemory) {
  HeadlessOptions options;
  options.script =
      "space space enter enter space enter space enter x x esc shot menu space space enter";
  options.drive_c = fixture_drive();
  const fs::path kept = fresh_dir("kept");
  write_headless_output(run_headless(options), kept);

  const fs::path streamed_dir = fresh_dir("streamed");
  OutputFolder folder(streamed_dir);
  StreamedRunFiles streamed(folder);
  streamed.attach(options);
  // While the run lasts, neither file has its name: only a finished file does.
  std::size_t lines = 0;
  const TraceSink to_file = options.on_trace;
  options.on_trace = [&](int64_t at_us, const std::string& line) {
    if (lines++ == 50) {
      EXPECT_FALSE(fs::exists(streamed_dir / "trace.txt"));
      EXPECT_FALSE(fs::exists(streamed_dir / "tones.txt"));
    }
    to_file(at_us, line);
  };
  options.on_shot = [&folder](const HeadlessShot& shot) { write_shot(shot, folder); };
  const HeadlessResult result = run_headless(options);
  EXPECT_TRUE(result.trace.empty());
  EXPECT_TRUE(result.trace_us.empty());
  EXPECT_TRUE(result.tones.empty());
  EXPECT_GT(lines, 50u);
  write_run_files(result, folder, &streamed);

  EXPECT_EQ(names_in(streamed_dir), names_in(kept));
  for (const std::string& name : names_in(kept)) {
    EXPECT_EQ(read_all(streamed_dir / name), read_all(kept / name)) << name;
  }
  EXPECT_NE(read_all(kept / "tones.txt").find("\n"), std::string::npos);
}

// A file written bit by bit is under a hidden temporary name until it is
// finished; one dropped unfinished (the run failed) leaves nothing.
TEST(OutputStream, OnlyAFinishedFileTakesItsName) {
  const fs::path dir = fresh_dir("stream");
  OutputFolder folder(dir);
  const std::string chunk(1000, 'x');
  {
    OutputStream dropped(folder, "trace.txt");
    for (int i = 0; i < 200; ++i) dropped.append(chunk);
    const std::vector<std::string> names = names_in(dir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with(".wordpal-") && names[0].ends_with(".tmp")) << names[0];
    // Written out as it goes, not held: all but the last part is on disk.
    EXPECT_GT(fs::file_size(dir / names[0]), 200'000u - 64 * 1024);
  }
  EXPECT_TRUE(names_in(dir).empty());

  OutputStream kept(folder, "trace.txt");
  for (int i = 0; i < 200; ++i) kept.append(chunk);
  kept.append("end\n");
  kept.finish();
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"trace.txt"});
  EXPECT_EQ(read_all(dir / "trace.txt").size(), 200'004u);
}

// What a run writes counts, whole files and streamed ones alike, towards
// the most it may write; the file that would pass it is not left behind.
TEST(OutputFolder, ARunWritesNoMoreThanItsMost) {
  const fs::path dir = fresh_dir("most");
  OutputFolder folder(dir, 1000);
  folder.write("a.bin", std::string(600, 'x'));
  {
    OutputStream trace(folder, "trace.txt");
    trace.append(std::string(400, 'x'));  // exactly the most
    try {
      trace.append("x");
      ADD_FAILURE() << "a byte past the most was taken";
    } catch (const OutputError& e) {
      EXPECT_NE(std::string(e.what()).find("trace.txt: the run's files would pass"),
                std::string::npos)
          << e.what();
    }
  }
  EXPECT_THROW(folder.write("b.png", std::string(1, 'x')), OutputError);
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.bin"}) << "b.png was left";
}

TEST(TextScreen, RowsTrimmedAndTrailingBlankRowsLeftOut) {
  pc::Video video;  // mode 3, blank, as DOS leaves it
  EXPECT_EQ(text_screen_lines(video), "");
  video.set_cursor_position(0, 8, 5);
  for (char c : std::string("This program version will only\r\n")) video.teletype(c);
  video.set_cursor_position(0, 10, 5);
  for (char c : std::string("  work on an IBM PC or XT.\r\n\r\n\r\n")) video.teletype(c);
  EXPECT_EQ(text_screen_lines(video),
            "\n\n\n\n\n\n\n\n     This program version will only\n\n"
            "       work on an IBM PC or XT.\n");
  video.set_mode(4);
  EXPECT_EQ(text_screen_lines(video), "");
}

}  // namespace
}  // namespace wordpal
