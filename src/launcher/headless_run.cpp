#include "headless_run.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pc.h"
#include "png_file.h"

namespace wordpal {

HeadlessResult run_headless(const HeadlessOptions& options) {
  HeadlessHost host(parse_script(options.script), options.clock_us);
  ProgramRun run(host, pc::PcSettings{options.model_byte, options.drive_c, options.drive_a,
                                      options.drive_b});
  const RunEnd end = run.run();
  const pc::Pc& pc = run.pc();

  HeadlessResult result;
  result.ended = end.ending;
  result.exit_status = end.exit_status;

  result.tones = host.tones();
  result.trace = host.trace_lines();
  result.trace_us = host.trace_times_us();
  result.shots = host.take_shots();
  result.final_screen = capture_shot(pc.video(), "final");
  result.video_mode = pc.video().mode();
  result.drive = static_cast<char>('A' + pc.current_disk());
  result.print_screen_bios = pc.print_screen_enabled();
  result.sound_on = run.state().sound_on;
  result.clock_us = host.clock_us();
  result.unused_step_line = host.next_step_line();
  return result;
}

const char* ending_name(RunEnding ending) {
  switch (ending) {
    case RunEnding::ExitEntry:
      return "exit-entry";
    case RunEnding::Refused:
      return "refused";
    case RunEnding::HostEnded:
      return "script-ended";
  }
  return "unknown";
}

std::string headless_report_json(const HeadlessResult& r) {
  std::ostringstream out;
  out << "{\"ended\": \"" << ending_name(r.ended) << "\", \"exit_status\": " << r.exit_status
      << ", \"video_mode\": " << int{r.video_mode} << ", \"drive\": \"" << r.drive
      << "\", \"print_screen\": \"" << (r.print_screen_bios ? "bios" : "off")
      << "\", \"sound_on\": " << r.sound_on << "}\n";
  return out.str();
}

namespace {

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_shot(const HeadlessShot& shot, const std::filesystem::path& dir) {
  const auto png = dir / (shot.name + ".png");
  const auto bin = dir / (shot.name + ".bin");
  if (!write_png(shot.screen, png)) throw std::runtime_error("cannot write " + png.string());
  if (!write_bytes(shot.memory, bin)) throw std::runtime_error("cannot write " + bin.string());
}

}  // namespace

void write_headless_output(const HeadlessResult& result, const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot make the folder " + dir.string() + ": " + ec.message());

  std::string tones;
  for (const auto& [frequency, units] : result.tones) {
    tones += std::to_string(frequency) + " " + std::to_string(units) + "\n";
  }
  write_text(dir / "tones.txt", tones);

  std::string trace;
  for (std::size_t i = 0; i < result.trace.size(); ++i) {
    const int64_t at = i < result.trace_us.size() ? result.trace_us[i] : 0;
    trace += clock_text(at) + " " + result.trace[i] + "\n";
  }
  write_text(dir / "trace.txt", trace);

  write_text(dir / "report.json", headless_report_json(result));
  for (const HeadlessShot& shot : result.shots) write_shot(shot, dir);
  write_shot(result.final_screen, dir);
}

}  // namespace wordpal
