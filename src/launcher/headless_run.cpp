/*
 * Runs the program once on a HeadlessHost and turns what the host recorded into output files.
 * run_headless wires the sinks, voice and scanning into the host before ProgramRun starts, then
 * copies the host's, the Pc's and the program state's end values into a HeadlessResult.
 * write_run_files writes the shots, tones, trace and speech into an OutputFolder, report.json
 * last. StreamedRunFiles is the other path for tones and trace: attach makes the run append their
 * lines to files as they happen, and finish only names those files at the end.
 */
#include "headless_run.h"

#include <map>
#include <sstream>

#include "pc.h"
#include "png_file.h"

namespace wordpal {

HeadlessResult run_headless(const HeadlessOptions& options) {
  HeadlessHost host(parse_script(options.script), options.clock_us);
  // Each sink given here takes that output as it is made, so the matching field of the result
  // stays empty.
  if (options.on_shot) host.set_shot_sink(options.on_shot);
  if (options.on_trace) host.set_trace_sink(options.on_trace);
  if (options.on_tone) host.set_tone_sink(options.on_tone);
  if (options.scan_step_us) host.use_scanning(*options.scan_step_us);
  if (options.voice) {
    // Each clip decoded the first time it is said, as a real host would,
    // so that speech.txt says which could not have been heard.
    host.enable_voice([bank = options.voice,
                       heard = std::map<std::string, std::optional<int64_t>, std::less<>>()](
                          std::string_view name) mutable -> std::optional<ClipSound> {
      // A name the bank lacks is never cached and gives no sound at all.
      if (!bank->has(name)) return std::nullopt;
      auto it = heard.find(name);
      if (it == heard.end()) it = heard.emplace(name, bank->played_length_us(name)).first;
      return ClipSound{it->second};
    });
  }
  pc::PcSettings settings{options.model_byte, options.drive_c, options.drive_a, options.drive_b};
  ProgramRun run(host, std::move(settings),
                 options.vocabulary ? *options.vocabulary : built_in_vocabulary());
  const RunEnd end = run.run();
  const pc::Pc& pc = run.pc();

  HeadlessResult result;
  result.ended = end.ending;
  result.exit_status = end.exit_status;

  result.tones = host.tones();
  result.trace = host.trace_lines();
  result.trace_us = host.trace_times_us();
  result.shots = host.take_shots();
  // The final screen is captured after the run ends, whatever shots the script asked for.
  result.final_screen = capture_shot(pc.video(), "final");
  result.video_mode = pc.video().mode();
  // current_disk counts from 0 for A:, so 2 gives 'C'.
  result.drive = static_cast<char>('A' + pc.current_disk());
  result.print_screen_bios = pc.print_screen_enabled();
  result.sound_on = run.state().sound_on;
  result.clock_us = host.clock_us();
  result.unused_step_line = host.next_step_line();
  result.voice = options.voice != nullptr;
  result.speech = host.finish_speech();
  result.announced = host.announced();
  return result;
}

const char* ending_name(RunEnding ending) {
  switch (ending) {
    case RunEnding::ExitEntry: return "exit-entry";
    case RunEnding::Refused: return "refused";
    case RunEnding::HostEnded: return "script-ended";
  }
  // Reached only for a value outside the enum.
  return "unknown";
}

std::string headless_report_json(const HeadlessResult& r) {
  std::ostringstream out;
  // sound_on is an integer field, so the report shows 1 or -1 unquoted; the drive letter is
  // written inside quotes.
  out << "{\"ended\": \"" << ending_name(r.ended) << "\", \"exit_status\": " << r.exit_status
      << ", \"video_mode\": " << int{r.video_mode} << ", \"drive\": \"" << r.drive
      << "\", \"print_screen\": \"" << (r.print_screen_bios ? "bios" : "off")
      << "\", \"sound_on\": " << r.sound_on << "}\n";
  return out.str();
}

void write_shot(const HeadlessShot& shot, OutputFolder& folder) {
  const std::vector<uint8_t> png = png_bytes(shot.screen);
  // An empty encoding means the picture could not be made; the error comes before either file of
  // the shot is written.
  if (png.empty()) throw OutputError("cannot make the picture " + shot.name + ".png");
  folder.write(shot.name + ".png", png);
  folder.write(shot.name + ".bin", shot.memory);
}

std::string tones_file_line(uint16_t frequency, uint16_t units) {
  return std::to_string(frequency) + " " + std::to_string(units) + "\n";
}

std::string trace_file_line(int64_t at_us, const std::string& line) {
  return clock_text(at_us) + " " + line + "\n";
}

StreamedRunFiles::StreamedRunFiles(OutputFolder& folder)
    : tones_(folder, "tones.txt"), trace_(folder, "trace.txt") {}

void StreamedRunFiles::attach(HeadlessOptions& options) {
  // Both lambdas keep `this`, so the object must outlive every call the run makes to them.
  options.on_tone = [this](uint16_t frequency, uint16_t units) {
    tones_.append(tones_file_line(frequency, units));
  };
  options.on_trace = [this](int64_t at_us, const std::string& line) {
    trace_.append(trace_file_line(at_us, line));
  };
}

void StreamedRunFiles::finish() {
  tones_.finish();
  trace_.finish();
}

void write_run_files(const HeadlessResult& result, OutputFolder& folder,
                     StreamedRunFiles* streamed) {
  for (const HeadlessShot& shot : result.shots) write_shot(shot, folder);
  write_shot(result.final_screen, folder);

  // Streamed files already hold every line; finish only gives them their names.
  if (streamed) {
    streamed->finish();
  } else {
    std::string tones;
    for (const auto& [frequency, units] : result.tones) tones += tones_file_line(frequency, units);
    folder.write("tones.txt", tones);

    std::string trace;
    for (std::size_t i = 0; i < result.trace.size(); ++i) {
      // A trace line with no matching time is written at time 0.
      trace +=
          trace_file_line(i < result.trace_us.size() ? result.trace_us[i] : 0, result.trace[i]);
    }
    folder.write("trace.txt", trace);
  }

  if (result.voice) {
    std::string speech;
    for (const std::string& line : result.speech) speech += line + "\n";
    folder.write("speech.txt", speech);
  }

  // Last: a report says the output is complete.
  folder.write("report.json", headless_report_json(result));
}

void write_headless_output(const HeadlessResult& result, const std::filesystem::path& dir) {
  OutputFolder folder(dir);
  write_run_files(result, folder);
}

}  // namespace wordpal
