// The command line over any argument vector (the input split at newlines):
// parse_host_options gives options or throws OptionError, nothing else, and
// options it gives hold together: the headless-only ones only with
// --headless, --headless only with --out, a clock within the day.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host_options.h"

namespace {

constexpr int64_t kDayUs = 86'400'000'000;

void check_values(std::string_view arg) {
  if (const auto clock = wordpal::parse_clock(arg)) {
    if (*clock < 0 || *clock >= kDayUs) std::abort();
  }
  if (const auto byte = wordpal::parse_model_byte(arg)) {
    if (wordpal::parse_model_byte(std::to_string(*byte)) != byte) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    args.push_back(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  if (size == 0) args.clear();  // no arguments at all
  for (std::string_view arg : args) check_values(arg);

  wordpal::HostOptions options;
  try {
    options = wordpal::parse_host_options(args);
  } catch (const wordpal::OptionError&) {
    return 0;
  }  // any other exception escapes: libFuzzer reports it

  if (options.help || options.version) return 0;  // both answer at once, as the usage says
  if (options.headless && !options.out) std::abort();
  if (!options.headless &&
      (options.script || options.out || options.clock_us != wordpal::kDefaultStartClockUs)) {
    std::abort();
  }
  if (options.clock_us < 0 || options.clock_us >= kDayUs) std::abort();
  if (options.script && options.script->empty()) std::abort();
  if (options.sound && (options.sound->empty() || options.headless)) std::abort();
  return 0;
}
