// The page's entry: runs the program once on the web host, with the picture
// disk built into the page as the starting drive (a page has no folders to
// look in). The page calls it again for "Play again". Its options come as a
// command line the page builds from its URL (page_command_line.h), read by
// the launcher's own parser.
#include <emscripten/emscripten.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disk.h"
#include "embedded_files.h"
#include "page_bridge.h"
#include "page_command_line.h"
#include "program_run.h"
#include "text_screen.h"
#include "web_host.h"
#include "web_keys.h"

using namespace wordpal;

namespace {

std::shared_ptr<pc::Disk> built_in_drive() {
  std::vector<pc::MemoryFile> files;
  for (const EmbeddedFile& file : embedded_files()) {
    files.push_back({file.name, std::span<const uint8_t>(file.data, file.size)});
  }
  return pc::memory_disk(std::move(files));
}

}  // namespace

extern "C" {

// 1 when the page's command line (`size` bytes, see page_command_line.h) is
// good; 0 after telling the page the parser's message (wp_refused).
EMSCRIPTEN_KEEPALIVE int wordpal_check(const uint8_t* command_line, int size) {
  const auto parsed = web::parse_page_command_line({command_line, static_cast<std::size_t>(size)});
  if (parsed.error.empty()) return 1;
  wp_refused(parsed.error.c_str());
  return 0;
}

// The keys the page keeps from the browser, as codes separated by spaces.
// Asked once before the run: the program cannot be called into while it waits.
EMSCRIPTEN_KEEPALIVE const char* wordpal_key_codes() {
  static const std::string codes = web::web_key_codes();  // built once, never changed
  return codes.c_str();
}

// Runs the program to its end and tells the page how it ended.
EMSCRIPTEN_KEEPALIVE void wordpal_run(const uint8_t* command_line, int size) {
  // Read before the first wait: the page's copy of the bytes goes then.
  const auto parsed = web::parse_page_command_line({command_line, static_cast<std::size_t>(size)});
  if (!parsed.error.empty()) {
    wp_refused(parsed.error.c_str());
    return;
  }
  const HostOptions& options = parsed.options;
  std::optional<int64_t> start;
  if (options.clock_given) start = options.clock_us;
  std::optional<int64_t> scan_step;
  if (options.scan_seconds) scan_step = int64_t{*options.scan_seconds} * 1'000'000;

  web::WebHost host(start, scan_step);
  ProgramRun run(host, pc::PcSettings{options.model_byte, built_in_drive(), nullptr, nullptr});
  const RunEnd end = run.run();
  host.show();
  wp_ended(end.exit_status, text_screen_lines(run.pc().video()).c_str());
}
}
