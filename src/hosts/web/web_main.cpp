// The page's entry: runs the program once on the web host, with the picture
// disk built into the page as the starting drive (a page has no folders to
// look in). The page calls it again for
// "Play again".
#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "disk.h"
#include "embedded_files.h"
#include "host_options.h"
#include "page_bridge.h"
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

// 0 when the page's ?machine= and ?clock= values (empty: not given) are good,
// 1 for a bad model byte, 2 for a bad time of day.
EMSCRIPTEN_KEEPALIVE int wordpal_check(const char* machine, const char* clock) {
  if (*machine != '\0' && !parse_model_byte(machine)) return 1;
  if (*clock != '\0' && !parse_clock(clock)) return 2;
  return 0;
}

// The keys the page keeps from the browser, as codes separated by spaces.
// Asked once before the run: the program cannot be called into while it waits.
EMSCRIPTEN_KEEPALIVE const char* wordpal_key_codes() {
  static const std::string codes = web::web_key_codes();  // built once, never changed
  return codes.c_str();
}

// Runs the program to its end and tells the page how it ended.
EMSCRIPTEN_KEEPALIVE void wordpal_run(const char* machine_text, const char* clock_text) {
  const std::string machine = machine_text, clock = clock_text;  // the page's copies go at once
  const uint8_t model_byte = machine.empty() ? 0xFF : parse_model_byte(machine).value_or(0xFF);
  std::optional<int64_t> start;
  if (!clock.empty()) start = parse_clock(clock);

  web::WebHost host(start);
  ProgramRun run(host, pc::PcSettings{model_byte, built_in_drive(), nullptr, nullptr});
  const RunEnd end = run.run();
  host.show();
  wp_ended(end.exit_status, text_screen_lines(run.pc().video()).c_str());
}
}
