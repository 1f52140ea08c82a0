#pragma once
// One whole run of the program on the headless host, in process: the entry
// point of `wordpal --headless` and of the whole-program tests.
//
//   HeadlessOptions options;
//   options.script = "pause 1000 shot title space shot menu";
//   options.drive_c = pc::directory_disk(fixture_dir);
//   HeadlessResult result = run_headless(options);   // ScriptError on a bad script
//   // result.ended == RunEnding::HostEnded (the script ran out), result.shots[1].name == "menu", ...
//
// The script format, the virtual clock and the trace lines are described in
// headless_host.h and script.h.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disk.h"
#include "headless_host.h"
#include "host_options.h"
#include "output_folder.h"
#include "program_run.h"
#include "voice_bank.h"

namespace wordpal {

struct HeadlessOptions {
  std::string script;                                   // the script's text, not a file name
  int64_t clock_us = kDefaultStartClockUs;              // virtual time of day at start: 10:00:00.00
  uint8_t model_byte = 0xFF;                            // 0xFD is the PCjr
  std::shared_ptr<pc::Disk> drive_c, drive_a, drive_b;  // none finds nothing
  // Where shots and dumps go as they are taken; without one they are kept
  // in HeadlessResult::shots.
  ShotSink on_shot;
  // Where trace lines and tones go as they are made (see StreamedRunFiles);
  // without them they are kept in HeadlessResult::trace and ::tones.
  TraceSink on_trace;
  ToneSink on_tone;
  // With one, the run keeps a log of what it says (speech.txt), each clip
  // timed by this bank.
  std::shared_ptr<const host_common::VoiceBank> voice;
  // The words taught, when not the built-in ones (a --pack's; its pictures
  // are then on drive_c).
  std::optional<Vocabulary> vocabulary;
  // With one, switch scanning: a Space every so long of a key wait, and the
  // script's `switch` steps (see headless_host.h).
  std::optional<int64_t> scan_step_us;
};

struct HeadlessResult {
  // How the run ended; HostEnded means the script ran out at a key wait.
  RunEnding ended = RunEnding::HostEnded;
  int exit_status = 0;  // the program's (0), or kScriptEndedStatus when the script ran out
  // Every tone in the order played: frequency as asked, duration units
  // (none given to on_tone).
  std::vector<std::pair<uint16_t, uint16_t>> tones;
  // One line per trace event (format in headless_host.h), and the virtual
  // time of day in microseconds at which each happened (none given to
  // on_trace).
  std::vector<std::string> trace;
  std::vector<int64_t> trace_us;
  std::vector<HeadlessShot> shots;  // every shot and dump, in order (none given to on_shot)
  HeadlessShot final_screen;        // named "final"
  uint8_t video_mode = 0;
  char drive = 'C';               // the default drive at the end
  bool print_screen_bios = true;  // the Print Screen vector at the end
  int16_t sound_on = 1;
  int64_t clock_us = 0;             // the virtual time of day at the end
  int unused_step_line = 0;         // line of the first step never reached; 0 if all were
  bool voice = false;               // a voice was on: speech.txt is written
  std::vector<std::string> speech;  // its lines (format in speech_log.h)
  // What the program told a screen reader (Host::announce), for tests; no
  // output file has it.
  std::vector<std::string> announced;
};

// Parses the script (ScriptError naming the line when it is bad), then runs
// the program on a fresh HeadlessHost, Pc and ProgramState until it ends
// itself or the script runs out at a key wait.
HeadlessResult run_headless(const HeadlessOptions& options);

// Writes a run into `dir` (made if need be, an earlier run's output removed;
// see OutputFolder): NAME.png/NAME.bin for every shot and dump,
// final.png/final.bin, tones.txt ("freq units" per line), trace.txt
// ("HH:MM:SS.uuuuuu event" per line), speech.txt with a voice, and
// report.json last. Throws
// OutputError naming the file that could not be written.
void write_headless_output(const HeadlessResult& result, const std::filesystem::path& dir);

// tones.txt and trace.txt written while the run makes them, so that a
// script of any length costs the same memory: attach() points a run's
// on_tone and on_trace here, and write_run_files puts both files in place
// once the run is over. Until then they grow under temporary names (see
// OutputStream); dropped unfinished, they are removed.
class StreamedRunFiles {
 public:
  // Opens both files. Throws OutputError.
  explicit StreamedRunFiles(OutputFolder& folder);
  // Sets options.on_tone and options.on_trace; this object must outlive the
  // run.
  void attach(HeadlessOptions& options);
  // Gives both files their names. Throws OutputError.
  void finish();

 private:
  OutputStream tones_;
  OutputStream trace_;
};

// The same into a folder already open, where shots may have been written
// already (write_shot, from HeadlessOptions::on_shot), and tones.txt and
// trace.txt too when `streamed` holds them.
void write_run_files(const HeadlessResult& result, OutputFolder& folder,
                     StreamedRunFiles* streamed = nullptr);

// One line of tones.txt, "FREQ UNITS\n", and of trace.txt,
// "HH:MM:SS.uuuuuu EVENT\n": the same whether streamed or written whole.
std::string tones_file_line(uint16_t frequency, uint16_t units);
std::string trace_file_line(int64_t at_us, const std::string& line);

// NAME.png and NAME.bin of one shot or dump.
void write_shot(const HeadlessShot& shot, OutputFolder& folder);

// "exit-entry", "refused" or "script-ended", as report.json names an ending.
const char* ending_name(RunEnding ending);

// The report.json text: {"ended": ..., "exit_status": ..., "video_mode": ...,
// "drive": ..., "print_screen": "bios"|"off", "sound_on": 1|-1}.
std::string headless_report_json(const HeadlessResult& result);

}  // namespace wordpal
